#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The chase camera.
class DriftCamera : public host::Behaviour {
 public:
  // One-shot request to toggle between the follow view and the side view.
  static inline host::Static<bool> back_licht_steurung{false};
  // The close view is on.
  static inline host::Static<bool> driftcar_static{false};
};
