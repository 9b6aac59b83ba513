#include "host_web_store/browser_store.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Why the browser refused to read the page's folder back or to keep it; an empty string while
// it keeps everything. The answer is the page's (web/player_folder.js); the caller frees it.
EM_JS(char*, drive_store_refusal, (), {
  const why = Module["playerFolder"] ? Module["playerFolder"].refused : "the page has no player folder";
  const size = lengthBytesUTF8(why) + 1;
  const text = _malloc(size);
  stringToUTF8(why, text, size);
  return text;
});

// Hands the folder to IndexedDB; writes made while one handing over runs go with the next.
EM_JS(void, drive_store_keep, (), {
  if (Module["playerFolder"]) Module["playerFolder"].keep();
});

std::string Refusal() {
  char* why = drive_store_refusal();
  std::string text = why;
  std::free(why);
  return text;
}

class BrowserKeptStore final : public host::PreferenceStore {
 public:
  BrowserKeptStore(std::unique_ptr<host::PreferenceStore> store, host::Log& log)
      : store_(std::move(store)), log_(log) {
    Check();
  }
  int GetInt(const std::string& key, int fallback) const override {
    return store_->GetInt(key, fallback);
  }
  void SetInt(const std::string& key, int value) override {
    store_->SetInt(key, value);
    Keep();
  }
  float GetFloat(const std::string& key, float fallback) const override {
    return store_->GetFloat(key, fallback);
  }
  void SetFloat(const std::string& key, float value) override {
    store_->SetFloat(key, value);
    Keep();
  }
  bool HasKey(const std::string& key) const override { return store_->HasKey(key); }

 private:
  // A refusal is told once: the browser may refuse every later write the same way.
  void Check() {
    if (told_) return;
    const std::string why = Refusal();
    if (why.empty()) return;
    told_ = true;
    log_.Error("Preferences: the browser keeps nothing for this page (" + why +
               "); coins, cars and settings are kept in memory until the page closes");
  }
  // Handed over whatever the browser said before: room may have come free since.
  void Keep() {
    Check();
    drive_store_keep();
  }

  std::unique_ptr<host::PreferenceStore> store_;
  host::Log& log_;
  bool told_ = false;
};

}  // namespace

namespace host {

std::unique_ptr<PreferenceStore> KeptByBrowser(std::unique_ptr<PreferenceStore> store, Log& log) {
  return std::make_unique<BrowserKeptStore>(std::move(store), log);
}

}  // namespace host
