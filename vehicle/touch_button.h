#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "vehicle/hold_button.h"

// On-screen button: steer left.
class TouchButton : public HoldButton<TouchButton> {
 public:
  // Current output of the button: the steer angle while held.
  static inline host::Static<float> hallo{0.0f};

 private:
  friend class HoldButton<TouchButton>;
  void WhileHeld();
  void WhileReleased();
};
