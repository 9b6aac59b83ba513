#pragma once

#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "shared/state.h"
#include "vehicle/hold_button.h"

// On-screen button: brake and reverse. Held on a moving car it brakes; once the car reads
// 0 km/h it turns the chase camera to the side view and further holding drives backwards.
class TouchButton3 : public HoldButton<TouchButton3>, public shared::TouchButton3 {
 public:
  // Shown while the button brakes a moving car.
  SCENE_OBJECT(GO1);
  SCENE_OBJECT(GO2);

 private:
  friend class HoldButton<TouchButton3>;
  void WhileHeld();
  void WhileReleased();
};
