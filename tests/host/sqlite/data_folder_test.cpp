/*
 * Checks which folder DefaultDataFolder picks from XDG_DATA_HOME and HOME. Each table row sets or
 * clears both variables through ScopedEnv, asks for the folder and compares; the guards then
 * restore the environment before the next row.
 */
#include "host_sqlite/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>  // setenv, unsetenv

#include <optional>
#include <string>

namespace host {
namespace {

// Sets or clears an environment variable for one scope, then puts it back.
class ScopedEnv {
 public:
  // Keeps the pointer, not a copy, so the name must outlive the guard; the callers pass literals.
  // The old value is copied before setenv, which may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  // Empty when the variable was unset, which differs from set to "": the destructor unsets it in
  // the first case and sets "" again in the second.
  std::optional<std::string> old_;
};

TEST(DefaultDataFolderTest, FollowsXdgThenHome) {
  struct Case {
    const char* what;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME wins over HOME", "/data/xdg", "/home/ann", "/data/xdg/drive"},
      {"XDG_DATA_HOME with a trailing slash", "/data/xdg/", "/home/ann", "/data/xdg/drive"},
      {"XDG_DATA_HOME alone", "/data/xdg", std::nullopt, "/data/xdg/drive"},
      {"no XDG_DATA_HOME", std::nullopt, "/home/ann", "/home/ann/.local/share/drive"},
      {"empty XDG_DATA_HOME", "", "/home/ann", "/home/ann/.local/share/drive"},
      {"relative XDG_DATA_HOME is ignored", "data", "/home/ann", "/home/ann/.local/share/drive"},
      {"neither", std::nullopt, std::nullopt, ""},
      {"empty HOME", std::nullopt, "", ""},
      {"relative HOME", std::nullopt, "ann", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataFolder("drive"), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace host
