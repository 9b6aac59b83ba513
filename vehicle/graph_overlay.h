#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Speed and distance meter of the open-world car.
class GraphOverlay : public host::Behaviour {
 public:
  // Distance driven, shown as kilometres.
  static inline host::Static<float> gesamt_meter{0.0f};
  // Current speed of the car body.
  static inline host::Static<float> hallo_speed{0.0f};
};
