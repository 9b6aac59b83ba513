#pragma once

#include <functional>
#include <string>

#include "host/ads.h"
#include "host/engine.h"

namespace content {

// What the pause and ads autoplays share: pressing buttons by path, waiting on the ad network
// and keeping count of what passed.
class FrontEndDriver {
 public:
  explicit FrontEndDriver(host::Engine& engine) : engine_(engine) {}

  void Say(const std::string& line);
  // A check: says it and counts a failure when `ok` is false.
  bool Check(bool ok, const std::string& what);
  int failures() const { return failures_; }

  // Taps the button at `path` at its centre on the screen, then runs the frame that clicks it.
  bool Press(const std::string& path);
  void Frames(int count);
  // Runs frames until `done` or `seconds` of frames have passed; true when done.
  template <class F>
  bool Until(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
    return done();
  }
  // Waits until the current ad manager has an interstitial ready (up to a minute).
  bool InterstitialReady();
  // Taps the close button of the card on screen once it shows; true when the card went.
  bool CloseCard();
  host::AdScreen screen() { return engine_.Get<host::Ads>().screen(); }
  // Full-screen cards that went up since the driver started.
  int cardsShown() const { return cards_; }

  host::Engine& engine() { return engine_; }
  // Runs after every frame the driver steps.
  std::function<void()> afterEachFrame;

 private:
  host::Engine& engine_;
  int failures_ = 0;
  int cards_ = 0;
  bool card_up_ = false;
};

}  // namespace content
