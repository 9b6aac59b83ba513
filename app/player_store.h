#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/engine.h"

namespace app {

// Where the store is kept beyond its folder: takes the store the game opened and gives the one
// the game uses (the browser's page hands each write on to IndexedDB).
using StoreKeeper = std::function<std::unique_ptr<host::PreferenceStore>(
    std::unique_ptr<host::PreferenceStore>, host::Log&)>;

// Keeps the engine's preferences in "preferences.sqlite3" inside `folder`, for this game alone:
// the folder is locked first, before anything in it is read, and stays locked until the store
// closes (or the process ends, however it ends). False, with one line in `error` ("'FOLDER' is
// in use by another running game") and no store installed, when another running game holds
// the folder or when the store's path is something that can't be a store (a FIFO, a socket, a
// device); the run should then end with status 2. A `keeper`, where given, takes the store
// before the engine does.
bool UseStore(host::Engine& engine, const std::filesystem::path& folder, std::string& error,
              const StoreKeeper& keeper = nullptr);

}  // namespace app
