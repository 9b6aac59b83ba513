#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Speed gauge of the drag race, and the open-world speed in km/h.
class Speedometer : public host::Behaviour {
 public:
  static inline host::Static<float> gkwh{0.0f};
  static inline host::Static<double> kmhb1{0.0};
};
