#pragma once

#include "host/engine.h"

// Puts its object at a fixed height when the scene starts.
class car_y : public host::Behaviour {
 public:
  float y_richtung = 0;

  void onStart() override {
    const host::Vec3 p = object().position();
    object().SetPosition({p.x, y_richtung, p.z});
  }
};
