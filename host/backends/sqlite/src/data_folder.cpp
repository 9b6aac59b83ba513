#include "host_sqlite/data_folder.h"

#include <cstdlib>

namespace host {

namespace {

// An unset, empty or relative variable counts as unset: the XDG rules say to ignore a
// relative XDG_DATA_HOME, and a relative HOME would put the files wherever we were started.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultDataFolder(std::string_view game_folder_name) {
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / game_folder_name;
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty())
    return home / ".local" / "share" / game_folder_name;
  return {};
}

}  // namespace host
