#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Map panel buttons: shows and hides the map panel, and enters the open world at the
// waterfront start.
class TouchButton5 : public host::Behaviour, public shared::TouchButton5 {
 public:
  static constexpr int kOpenWorldScene = 4;

  SCENE_OBJECT(GO);
  SCENE_OBJECT(GO1);
  bool hallo = false;  // GO and GO1 are shown
  bool hallo1 = false;

  // Toggles GO and GO1.
  void booling();
  // Loads the open world with the car at the waterfront start.
  void booling1();
  void preis_gold() {}
};
