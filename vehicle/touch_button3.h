#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// On-screen button: brake and reverse.
class TouchButton3 : public host::Behaviour {
 public:
  static inline host::Static<float> hallo2{0.0f};
  // The button brought the car to rest and turned the chase camera to its side view.
  static inline host::Static<bool> is_down{false};
};
