#pragma once

#include <memory>

#include "host/log.h"
#include "host/preferences.h"

namespace host {

// The player's store in a browser page. The page keeps the store's folder in the browser's
// IndexedDB (web/player_folder.js mounts it and reads it back before the game starts); the
// store itself is the same SQLite file as on the desktop, with the same keys and values.
//
// Every write goes to `store` and is then handed to the browser to keep, so a reload or a
// closed tab finds it. A browser that keeps nothing for the page (private mode, storage turned
// off) or stops keeping (its quota is full) leaves the game playing on the values in memory;
// the log says so once, on the error level.
std::unique_ptr<PreferenceStore> KeptByBrowser(std::unique_ptr<PreferenceStore> store, Log& log);

}  // namespace host
