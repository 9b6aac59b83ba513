#pragma once

#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "vehicle/hold_button.h"

// On-screen button: brake and reverse. Held on a moving car it brakes; once the car reads
// 0 km/h it turns the chase camera to the side view and further holding drives backwards.
class TouchButton3 : public HoldButton<TouchButton3> {
 public:
  // Current output of the button: the motor torque while held.
  static inline host::Static<float> hallo2{0.0f};

  // Shown while the button brakes a moving car.
  host::ObjectRef GO1{"GO1"};
  host::ObjectRef GO2{"GO2"};

  // The button brought the car to rest and turned the chase camera to its side view.
  static inline host::Static<bool> is_down{false};

 private:
  friend class HoldButton<TouchButton3>;
  void WhileHeld();
  void WhileReleased();
};
