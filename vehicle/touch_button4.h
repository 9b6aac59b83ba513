#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// On-screen button: hand brake.
class TouchButton4 : public host::Behaviour {
 public:
  static inline host::Static<float> hallo4{0.0f};
};
