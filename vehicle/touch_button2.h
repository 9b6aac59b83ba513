#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// On-screen button: accelerate.
class TouchButton2 : public host::Behaviour {
 public:
  static inline host::Static<float> hallo1{0.0f};
};
