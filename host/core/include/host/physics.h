#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/component.h"
#include "host/math.h"

namespace host {

class Engine;
class PhysicsWorld;

// The wheel sub-stepping setting of one rigid body, shared by all its wheels.
struct VehicleSubsteps {
  float speedThreshold = 5;  // units per second
  int stepsBelow = 5;        // wheel sub-steps per physics step below the threshold
  int stepsAbove = 1;        // and above it
};

// A body that physics moves. Its object's transform is its pose; setting the transform moves
// (teleports) the body.
class Rigidbody : public Component {
 public:
  float mass = 1;                 // kg
  Vec3 velocity;                  // units per second, world space
  Vec3 angularVelocity;           // radians per second, world space
  Vec3 centerOfMass;              // local offset from the object's origin
  bool isKinematic = false;       // moved only by its transform, pushes others
  bool useGravity = true;         // gravity along -y
  float drag = 0;                 // linear damping per second
  float angularDrag = 0.05f;      // angular damping per second
  VehicleSubsteps wheelSubsteps;  // for the wheel colliders of this body

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

// A volume that touches others. A trigger reports entries and pushes nothing.
class Collider : public Component {
 public:
  bool isTrigger = false;
  bool enabled = true;
  Vec3 center;  // local offset of the shape

  // The rigidbody on this object or its nearest parent that has one, or nullptr (static).
  Rigidbody* attachedRigidbody() const;
  // Enabled and on an object that is active in the scene.
  bool takesPart() const;

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();  // local edge lengths, scaled by the object's scale
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local, scaled by the object's largest scale component
};

// What a collision entry tells about the other side.
struct Collision {
  SceneObject& gameObject;  // the other object
  Collider& collider;       // the other collider
  Vec3 relativeVelocity;
};

// Two colliders that touch after a physics step.
struct ColliderPair {
  Collider* a;
  Collider* b;
};

// How a backend simulates the scene's bodies and colliders.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  // Advances every body of `world` by `dt` seconds (one fixed step) and appends every pair of
  // colliders that touch or overlap afterwards to `touching`.
  virtual void Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) = 0;
  // A collider or body joined or left the scene.
  virtual void OnColliderAdded(Collider&) {}
  virtual void OnColliderRemoved(Collider&) {}
  virtual void OnBodyAdded(Rigidbody&) {}
  virtual void OnBodyRemoved(Rigidbody&) {}
};

// The scene's physics: the registry of bodies and colliders, the backend that moves them and
// the contact entries it delivers.
class PhysicsWorld {
 public:
  PhysicsWorld(Engine& engine, std::unique_ptr<PhysicsBackend> backend);
  ~PhysicsWorld();

  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  Vec3 gravity{0, -9.81f, 0};

  // One fixed step: simulate, then deliver a collision or trigger entry for every pair that
  // began to touch, once per beginning, to the behaviours of both objects. A pair needs at
  // least one rigidbody; colliders of the same body never touch each other.
  void Step(float dt);

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);

  Engine& engine_;
  std::unique_ptr<PhysicsBackend> backend_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::set<std::pair<uint64_t, uint64_t>> touching_;  // pairs of collider handles
  std::vector<ColliderPair> scratch_;
};

}  // namespace host
