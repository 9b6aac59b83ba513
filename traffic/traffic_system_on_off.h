#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Hides the traffic root while traffic is switched off.
class traffic_system_on_off : public host::Behaviour {
 public:
  // Traffic is switched off.
  static inline host::Static<bool> traffic_system_bool{false};
};
