#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "host/temporary_folder.h"

namespace host::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
using TempFolder = host::TemporaryFolder;

// A second connection to a store's file, for what the store itself won't do.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Runs `sql`; returns SQLite's message, empty on success.
  std::string Exec(const std::string& sql);
  // The first column of the first row as text ("NULL" for a null), or the error message.
  std::string Query(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace host::testing
