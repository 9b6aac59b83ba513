#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The barrier prop in front of the race scene.
class DestroyCubes : public host::Behaviour {
 public:
  // Scene-change marker that the return to the garage tests and sets.
  static inline host::Static<bool> race_bool_start{false};
};
