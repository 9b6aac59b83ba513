#pragma once

#include "host/physics.h"

namespace host {

// Physics for tests and headless runs: bodies move by their velocity (no gravity, no pushing);
// oriented boxes and spheres that overlap touch. Same inputs, same motion. Forces change the
// velocity by force / mass; torques, sleeping and wheels are left to a simulating backend.
// Casts see boxes and spheres; other shapes take no part here.
class KinematicPhysics final : public PhysicsBackend {
 public:
  void Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) override;
  bool Raycast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) override;
  bool BoxCast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) override;
};

}  // namespace host
