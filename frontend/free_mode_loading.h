#pragma once

#include "frontend/ad_manager.h"
#include "host/engine.h"

// Shows an interstitial, then loads a free-mode scene; the load does not wait for the ad.
template <int kScene>
class FreeModeLoading : public host::Behaviour {
 public:
  void onStart() override {
    AdManager::GameOverOnInstance();
    engine().LoadScene(kScene);
  }
};

class free_mode_loading : public FreeModeLoading<2> {};
class free_mode_loading1 : public FreeModeLoading<3> {};
