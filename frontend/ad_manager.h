#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Wraps the ad network. One lives in each scene that carries ads and makes itself reachable
// through `instance`; others ask it for an interstitial with GameOver().
class AdManager : public host::Behaviour {
 public:
  // Empty until an ad manager starts; callers skip their ad request while it is empty.
  static inline host::Static<host::Ref<AdManager>> instance{host::Ref<AdManager>{"instance"}};

  // Shows the loaded interstitial, if one is loaded; otherwise does nothing.
  void GameOver();

  // Asks the current ad manager for an interstitial, if there is one.
  static void RequestInterstitial() {
    if (AdManager* ads = instance->get()) ads->GameOver();
  }
};
