#include "player_store.h"

#include <iostream>

#include "host_sqlite/sqlite_preferences.h"

namespace app {

void UseStore(host::Engine& engine, const std::filesystem::path& folder) {
  engine.SetPreferences(
      std::make_unique<host::SqlitePreferences>(folder / "preferences.sqlite3", engine.log()));
}

std::unique_ptr<host::TemporaryFolder> UseTemporaryStore(host::Engine& engine) {
  std::unique_ptr<host::TemporaryFolder> folder;
  try {
    folder = std::make_unique<host::TemporaryFolder>("drive");
  } catch (const std::exception& e) {
    std::cerr << "drive: " << e.what() << std::endl;
    return nullptr;
  }
  UseStore(engine, folder->path());
  return folder;
}

}  // namespace app
