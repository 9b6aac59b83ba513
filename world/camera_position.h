#pragma once

#include "host/engine.h"
#include "shared/state.h"

// The camera-view button: switches the chase camera's close view on and off.
class camera_position : public host::Behaviour {
 public:
  void hallohallo() {
    shared::DriftCamera::driftcar_static = !shared::DriftCamera::driftcar_static;
  }
};
