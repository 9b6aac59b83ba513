#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The reset button that lifts the car.
class LevelReset : public host::Behaviour {
 public:
  // The car was just lifted; straighten its roll.
  static inline host::Static<bool> level_reset_bool{false};
};
