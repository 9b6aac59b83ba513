#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Remembers that the player chose the mode with traffic.
class traffic_mode_system : public host::Behaviour {
 public:
  static inline host::Static<bool> traffic_system_bool{false};
};
