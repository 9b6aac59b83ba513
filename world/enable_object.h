#pragma once

#include "host/engine.h"
#include "host/physics.h"

// A crate or cone that vanishes a little more than five seconds after a player car hit it.
class enable_object : public host::Behaviour {
 public:
  float timeLeft = 5;
  bool hallo = false;  // a player car has touched it

  void onCollision(const host::Contact& contact) override;
  void onFrame() override;
};
