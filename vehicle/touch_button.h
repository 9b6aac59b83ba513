#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// On-screen button: steer left.
class TouchButton : public host::Behaviour {
 public:
  // Current output of the button.
  static inline host::Static<float> hallo{0.0f};
};
