#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Drives the open-world car from the input and the on-screen buttons.
class WheelDrive : public host::Behaviour {
 public:
  // Which on-screen button overrides throttle (1, 2), steering (3, 4) or hand brake (5).
  static inline host::Static<bool> bool1{false}, bool2{false}, bool3{false}, bool4{false},
      bool5{false};
};
