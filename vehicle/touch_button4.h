#pragma once

#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "shared/state.h"
#include "vehicle/hold_button.h"

// On-screen button: hand brake.
class TouchButton4 : public HoldButton<TouchButton4>, public shared::TouchButton4 {
 public:
  // Shown while the hand brake is held, unless the car stands in the side view.
  SCENE_OBJECT(GO);
  SCENE_OBJECT(GO1);

 private:
  friend class HoldButton<TouchButton4>;
  void WhileHeld();
  void WhileReleased();
};
