#pragma once

#include <vector>

#include "host/engine.h"

class CarControllerPlayer;

// Spins the drag car's wheels by its speed.
class WheelRotator : public host::Behaviour {
 public:
  std::vector<host::ObjectRef> wheels;
  // The race controller on the same object, found when first enabled.
  SCENE_REF(CarControllerPlayer, car);

  void onStart() override;
  void onFrame() override;
};
