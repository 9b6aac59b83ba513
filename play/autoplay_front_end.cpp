/*
 * Gives front-end runs their common steps: pressing buttons, waiting for ads and closing ad cards.
 * Press and CloseCard advance the engine through Frames, which also keeps count of the cards,
 * while Check counts failures and lets the caller carry on.
 */
#include "play/autoplay_front_end.h"

#include "content/scenes/front_end.h"
#include "frontend/ad_manager.h"
#include "host/ui.h"
#include "play/autoplay.h"
#include "play/press_button.h"

namespace content {

void FrontEndDriver::Say(const std::string& line) { content::Say(engine_, line); }

bool FrontEndDriver::Check(bool ok, const std::string& what) {
  if (ok) {
    Say("ok: " + what);
  } else {
    ++failures_;
    engine_.log().Error("autoplay: FAILED: " + what);
  }
  return ok;
}

void FrontEndDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_.Step(1.0f / 60.0f);
    // A card is counted on the frame it appears, not on each frame it stays: none, up, up, none,
    // up counts 2.
    bool up = screen().card != host::AdScreen::Card::kNone;
    if (up && !card_up_) ++cards_;
    card_up_ = up;
    if (afterEachFrame) afterEachFrame();
  }
}

bool FrontEndDriver::Press(const std::string& path) {
  Say("pressing " + path);
  if (!PressButton(engine_, path)) {
    Check(false, "there is a button to press at '" + path + "'");
    return false;
  }
  Frames(1);
  return true;
}

bool FrontEndDriver::InterstitialReady() {
  return Until(
      [] {
        AdManager* ads = AdManager::Current();
        return ads != nullptr && ads->interstitial && ads->interstitial->IsLoaded();
      },
      60);
}

// True only if a card was up and none is left two frames after the press. The result of the wait
// is ignored; the press decides.
bool FrontEndDriver::CloseCard() {
  if (screen().card == host::AdScreen::Card::kNone) return false;
  Until([&] { return screen().closeButton; }, 30);
  Frames(1);  // the card shows its close button after the frame that offers it
  Say("closing the ad card");
  const bool video = screen().card == host::AdScreen::Card::kRewardedVideo;
  if (!PressButton(engine_, video ? ad_screen::kRewardedVideoClose : ad_screen::kInterstitialClose))
    return false;
  Frames(2);
  return screen().card == host::AdScreen::Card::kNone;
}

}  // namespace content
