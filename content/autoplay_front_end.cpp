/*
 * Plays the front end by finding buttons by path and clicking them, while stepping the engine and
 * logging each action. Ad cards are counted inside Frames, so just the frames stepped there are
 * watched. Press and CloseCard step on after acting, which lets the change take effect before they
 * return.
 */
#include "content/autoplay_front_end.h"

#include "content/autoplay.h"
#include "frontend/ad_manager.h"
#include "host/ui.h"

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
    bool up = screen().card != host::AdScreen::Card::kNone;
    // Counts the change from no card to a card, so one that stays up for 30 frames adds one.
    if (up && !card_up_) ++cards_;
    card_up_ = up;
    if (afterEachFrame) afterEachFrame();
  }
}

bool FrontEndDriver::Press(const std::string& path) {
  host::SceneObject* o = engine_.FindByPath(path);
  host::Button* button = o ? o->Get<host::Button>() : nullptr;
  if (button == nullptr || !o->activeInScene()) {
    Check(false, "there is a button to press at '" + path + "'");
    return false;
  }
  Say("pressing " + path);
  button->Click();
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

bool FrontEndDriver::CloseCard() {
  if (screen().card == host::AdScreen::Card::kNone) return false;
  // The wait's result is unused; what is returned rests on the card being gone two frames later.
  Until([&] { return screen().closeButton; }, 30);
  Say("closing the ad card");
  engine_.Get<host::Ads>().PressClose();
  Frames(2);
  return screen().card == host::AdScreen::Card::kNone;
}

}  // namespace content
