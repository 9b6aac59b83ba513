#pragma once

#include "host/physics.h"

namespace host {

// Physics for tests and headless runs: bodies move by their velocity (no gravity, no pushing);
// oriented boxes and spheres that overlap touch. Same inputs, same motion.
class KinematicPhysics final : public PhysicsBackend {
 public:
  void Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) override;
};

}  // namespace host
