#pragma once

#include "host/engine.h"
#include "host/ui.h"

// The ads that the network puts over the game, drawn: the interstitial card, the rewarded-video
// card with its countdown, the banner strip. The network only keeps their state; after every
// frame this shows what it says, so the player sees (and can close) exactly what is up.
class AdCards : public host::Behaviour {
 public:
  SCENE_OBJECT(banner);
  SCENE_OBJECT(interstitial);
  SCENE_OBJECT(rewardedVideo);
  SCENE_OBJECT(interstitialClose);
  SCENE_OBJECT(rewardedVideoClose);
  SCENE_REF(host::Text, countdownText);

  void onStart() override { onAfterFrame(); }
  void onAfterFrame() override;
  // Bound to the cards' close buttons.
  void Close();
};
