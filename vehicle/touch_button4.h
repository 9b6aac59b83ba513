#pragma once

#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "vehicle/hold_button.h"

// On-screen button: hand brake.
class TouchButton4 : public HoldButton<TouchButton4> {
 public:
  // Current output of the button: the rear brake torque while held.
  static inline host::Static<float> hallo4{0.0f};

  // Shown while the hand brake is held, unless the car stands in the side view.
  host::ObjectRef GO{"GO"};
  host::ObjectRef GO1{"GO1"};

 private:
  friend class HoldButton<TouchButton4>;
  void WhileHeld();
  void WhileReleased();
};
