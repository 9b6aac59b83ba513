#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// A fresh, empty folder under the system's temporary folder ("<prefix>-XXXXXX"), removed with
// everything in it when this object goes. Throws std::runtime_error naming the folder when it
// cannot be made.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix = "drive");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace host
