#pragma once

#include "host/engine.h"

// Lets the race camera ride along with the car once the car reaches x = 0.
class SimpleCameraController : public host::Behaviour {
 public:
  SCENE_OBJECT(player);

  void onFrame() override;
};
