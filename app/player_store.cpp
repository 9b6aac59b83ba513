#include "player_store.h"

#include <string>
#include <utility>

#include "host_sqlite/folder_lock.h"
#include "host_sqlite/sqlite_preferences.h"
#include "options.h"

namespace app {
namespace {

constexpr const char* kStoreFile = "preferences.sqlite3";
constexpr const char* kLockFile = "preferences.lock";

// The store with the folder's lock, which it outlives by nothing: the last write is on disk
// before another game may open the folder.
class HeldStore final : public host::PreferenceStore {
 public:
  HeldStore(std::unique_ptr<host::FolderLock> lock, const std::filesystem::path& file,
            host::Log& log)
      : lock_(std::move(lock)), store_(file, log) {}
  int GetInt(const std::string& key, int fallback) const override {
    return store_.GetInt(key, fallback);
  }
  void SetInt(const std::string& key, int value) override { store_.SetInt(key, value); }
  float GetFloat(const std::string& key, float fallback) const override {
    return store_.GetFloat(key, fallback);
  }
  void SetFloat(const std::string& key, float value) override { store_.SetFloat(key, value); }
  bool HasKey(const std::string& key) const override { return store_.HasKey(key); }

 private:
  std::unique_ptr<host::FolderLock> lock_;  // declared first: released after the store closes
  host::SqlitePreferences store_;
};

// Built piece by piece: g++ 12 warns falsely (-Wrestrict) on "'" + s + "'".
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  quoted += Printable(path.native(), kLongestPath);
  quoted += '\'';
  return quoted;
}

}  // namespace

bool UseStore(host::Engine& engine, const std::filesystem::path& folder, std::string& error,
              const StoreKeeper& keeper) {
  std::unique_ptr<host::FolderLock> lock;
  // A relative path (no HOME) is the store's to refuse: it keeps to memory and says so.
  if (folder.is_absolute()) {
    host::FolderLock::Outcome outcome;
    std::string why;
    lock = host::FolderLock::Take(folder, kLockFile, outcome, why);
    if (outcome == host::FolderLock::Outcome::kInUse) {
      error = Quoted(folder) + " is in use by another running game";
      return false;
    }
    // Without a lock file (a read-only or unmakeable folder) nothing can be saved there by
    // anyone: the store says so in its own words.
  }
  const std::filesystem::path file = folder / kStoreFile;
  if (std::string kind = host::NotAStoreFile(file); !kind.empty()) {
    error = Quoted(file) + " is " + kind + ", not a preferences file";
    return false;
  }
  std::unique_ptr<host::PreferenceStore> store =
      std::make_unique<HeldStore>(std::move(lock), file, engine.log());
  if (keeper) store = keeper(std::move(store), engine.log());
  engine.SetPreferences(std::move(store));
  return true;
}

}  // namespace app
