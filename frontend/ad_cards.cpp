/*
 * Copies the ad network's screen state onto scene objects after each frame and hands a close press
 * back to the network. It keeps no ad state of its own.
 */
#include "frontend/ad_cards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/ads.h"

void AdCards::onAfterFrame() {
  const host::AdScreen s = engine().Get<host::Ads>().screen();
  using Card = host::AdScreen::Card;
  // The banner gives way whenever either card is up, even if the network still reports it.
  banner->SetActiveFlag(s.banner && s.card == Card::kNone);
  interstitial->SetActiveFlag(s.card == Card::kInterstitial);
  rewardedVideo->SetActiveFlag(s.card == Card::kRewardedVideo);
  interstitialClose->SetActiveFlag(s.closeButton);
  rewardedVideoClose->SetActiveFlag(s.closeButton);
  // The text is rewritten only while this card is up; 4.2 s left reads "Reward in 5 s".
  if (s.card == Card::kRewardedVideo) {
    // Whole seconds left, counted up so that 0.2 s left still reads 1.
    const int left = static_cast<int>(std::ceil(std::max(s.countdown, 0.0f)));
    std::string line;
    if (left > 0) {
      line = "Reward in ";
      line += std::to_string(left);
      line += " s";
    } else {
      line = "Reward earned!";
    }
    countdownText->text = line;
  }
}

void AdCards::Close() { engine().Get<host::Ads>().PressClose(); }
