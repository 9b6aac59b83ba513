#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Map buttons.
class TouchButton5 : public host::Behaviour {
 public:
  // Place the car at the waterfront start when the open world loads.
  static inline host::Static<bool> car_city_cor{false};
};
