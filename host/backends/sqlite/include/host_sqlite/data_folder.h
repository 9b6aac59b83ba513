#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// The folder where the game keeps this user's files, after the XDG base directory rules:
// $XDG_DATA_HOME/<game_folder_name> when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/<game_folder_name> when HOME is an absolute path.
//
// Returns an empty path when neither is usable (HOME unset, as in some bare service
// environments). We don't guess a folder then: the caller says so on the log and keeps
// preferences in memory. SqlitePreferences does exactly that when handed a path that is
// not absolute, so `DefaultDataFolder("drive") / "preferences.db"` is safe to pass as is.
std::filesystem::path DefaultDataFolder(std::string_view game_folder_name);

}  // namespace host
