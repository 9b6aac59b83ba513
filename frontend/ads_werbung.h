#pragma once

#include "frontend/ad_manager.h"
#include "host/engine.h"

// Shows an interstitial when its object is first enabled.
class ADS_werbung : public host::Behaviour {
 public:
  void onStart() override { AdManager::GameOverOnInstance(); }
};
