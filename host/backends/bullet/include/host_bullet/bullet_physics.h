#pragma once

#include <memory>
#include <vector>

#include "host/physics.h"

namespace host {

// Rigid-body physics on Bullet, for the game on a device or desktop.
//
// Rigidbodies are dynamic (or kinematic: moved only by their transform, pushing others; a body
// without a RigidBody is static). A body's solid colliders on its object and descendants form
// one shape; its triggers follow it and push nothing. Wheel colliders of a body drive it with
// the host's own ray-cast wheel model. Contacts: a pair touches from the step in which a
// contact point reaches negative distance until Bullet drops the contact; casts see the scene
// as it stands. Same inputs, same motion.
//
//   host::EngineServices services;
//   services.physics = std::make_unique<host::BulletPhysics>();
//   host::Engine engine(std::move(services));
class BulletPhysics final : public PhysicsBackend {
 public:
  BulletPhysics();
  ~BulletPhysics() override;
  BulletPhysics(const BulletPhysics&) = delete;
  BulletPhysics& operator=(const BulletPhysics&) = delete;

  void Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) override;
  void OnColliderRemoved(Collider& collider) override;
  void OnBodyRemoved(RigidBody& body) override;
  bool FollowsChanges() const override;

  // What the syncs since the last step began redid: colliders placed or posed anew, bodies
  // whose pose was read from the scene, and bodies looked at at all (moved, changed by a setter
  // or pushed). A step in which nothing moved but the simulation's own bodies redoes no
  // collider and looks at no body.
  struct SyncWork {
    int colliders = 0;
    int bodies = 0;
    int bodiesLookedAt = 0;
  };
  SyncWork syncWork() const;
  bool Raycast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) override;
  bool BoxCast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
