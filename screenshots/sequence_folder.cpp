#include "screenshots/sequence_folder.h"

#include <filesystem>
#include <system_error>

namespace {

// Whole and absolute: the player must be able to tell where, whatever the working folder.
std::string Quoted(const std::string& path) {
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(path, error);
  std::string text("'");
  text += error ? path : whole.native();
  text += '\'';
  return text;
}

}  // namespace

SequenceFolder ClaimSequenceFolder(const std::string& base, int limit) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(base, error);
  if (error) return {"", "cannot create folder " + Quoted(base) + ": " + error.message()};
  for (int i = 0; i < limit; ++i) {
    std::string path = base;
    path += '/';
    path += std::to_string(i);
    // One system call that creates or fails: no window between looking and taking.
    if (fs::create_directory(path, error)) return {path, ""};
    // Already there: a directory (no error) or something else in the way (EEXIST).
    if (!error || error == std::errc::file_exists) continue;
    return {"", "cannot create folder " + Quoted(path) + ": " + error.message()};
  }
  std::string last = base;
  last += '/';
  last += std::to_string(limit - 1);
  return {"", "every sequence folder from " + Quoted(base + "/0") + " to " + Quoted(last) +
                  " exists; move some away"};
}

std::string FrameFileName(long frame_count, int frame_offset) {
  std::string name("/");
  name += std::to_string(frame_count + frame_offset);
  name += ".png";
  return name;
}
