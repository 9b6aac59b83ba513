#pragma once

#include <filesystem>
#include <memory>

#include "host/engine.h"
#include "host/temporary_folder.h"

namespace app {

// Keeps the engine's preferences in "preferences.sqlite3" inside `folder`.
void UseStore(host::Engine& engine, const std::filesystem::path& folder);

// For runs that must not spend or pay the player's coins (autoplays, screenshots, captures): a
// store in a fresh temporary folder, which goes with the folder. nullptr, with one line on
// standard error, when no such folder can be made.
std::unique_ptr<host::TemporaryFolder> UseTemporaryStore(host::Engine& engine);

}  // namespace app
