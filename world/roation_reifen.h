#pragma once

#include "host/engine.h"

// A tyre on display that spins about its own axle, 100 degrees per second of game time.
class roation_reifen : public host::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100;

  void onFrame() override {
    host::SceneObject& o = object();
    const float degrees = kDegreesPerSecond * engine().time().frameTime;
    o.SetRotation(o.rotation() * host::Quat::AngleAxis(degrees, host::Vec3::Right()));
  }
};
