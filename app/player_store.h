#pragma once

#include <filesystem>
#include <memory>

#include "host/engine.h"
#include "host/temporary_folder.h"

namespace app {

// Keeps the engine's preferences in "preferences.sqlite3" inside `folder`, for this game alone:
// the folder is locked first, before anything in it is read, and stays locked until the store
// closes (or the process ends, however it ends). False, with one line on standard error and
// no store installed, when another running game holds the folder or when the store's path is
// something that can't be a store (a FIFO, a socket, a device); the run should then end with
// status 2.
bool UseStore(host::Engine& engine, const std::filesystem::path& folder);

// For runs that must not spend or pay the player's coins (autoplays, screenshots, captures): a
// store in a fresh temporary folder, which goes with the folder. nullptr, with one line on
// standard error, when no such folder can be made.
std::unique_ptr<host::TemporaryFolder> UseTemporaryStore(host::Engine& engine);

}  // namespace app
