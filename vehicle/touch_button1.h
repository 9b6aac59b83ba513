#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// On-screen button: steer right.
class TouchButton1 : public host::Behaviour {
 public:
  static inline host::Static<float> hallo3{0.0f};
};
