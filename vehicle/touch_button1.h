#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "vehicle/hold_button.h"

// On-screen button: steer right.
class TouchButton1 : public HoldButton<TouchButton1> {
 public:
  // Current output of the button: the steer angle while held.
  static inline host::Static<float> hallo3{0.0f};

 private:
  friend class HoldButton<TouchButton1>;
  void WhileHeld();
  void WhileReleased();
};
