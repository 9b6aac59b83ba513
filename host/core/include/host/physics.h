#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/casts.h"
#include "host/component.h"
#include "host/layers.h"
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

// What changed on an object for physics since the backend last looked (bits).
enum PhysicsChange : uint8_t {
  kPoseChanged = 1u << 0,   // its position or rotation: the world pose of its whole subtree
  kShapeChanged = 1u << 1,  // its scale or parent, or a body joined or left it: its subtree anew
  kComponentsChanged = 1u << 2,  // a collider joined it, or it became active or inactive
  // A setter of one of its colliders or bodies changed what places or shapes it (a size, a
  // centre, the enabled or trigger flag, a new mesh, a body's centre of mass): its own
  // colliders anew, and a body's members when its centre of mass moved.
  kSettingsChanged = 1u << 3,
  // A body's own setter (velocities, mass, damping, kind, gravity) or push, or a change of its
  // object's layer: the body is brought in line at the next step, and only then.
  kBodyChanged = 1u << 4,
  kAllChanges = kPoseChanged | kShapeChanged | kComponentsChanged | kSettingsChanged | kBodyChanged,
};

// Sets `field` to `value` unless it holds the same bits already; true when it changed. A value
// that only changed its sign of zero counts as a change, and writing the value a setting has
// costs nothing.
template <class T>
bool SetIfDifferent(T& field, const T& value) {
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
  field = value;
  return true;
}

// What the physics world keeps on each body and collider for the backend. A copy of one is a
// new one, so it starts without either.
class PhysicsSlot {
 public:
  PhysicsSlot() = default;
  PhysicsSlot(const PhysicsSlot&) {}
  PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }

  uint64_t order = 0;            // when it joined: in this order they are in the scene's order
  void* backendEntry = nullptr;  // the backend's own record of it
};

// How AddForce and AddTorque read their vector.
enum class PushKind {
  kForce,           // N (or N·m), spread over the next physics step
  kAcceleration,    // units/s² (or rad/s²) over the next step, whatever the mass
  kImpulse,         // N·s (or N·m·s), at once
  kVelocityChange,  // units/s (or rad/s), at once, whatever the mass
};

// A body that physics moves. Its object's transform is its pose; setting the transform moves
// (teleports) the body.
class RigidBody : public Component {
 public:
  // What these setters change, a simulating backend takes in at the next physics step; a
  // setter given the value the body has costs nothing, and a backend looks only at the bodies
  // whose settings changed.
  float mass() const { return mass_; }  // kg
  void set_mass(float kg) { Change(mass_, kg); }
  Vec3 velocity() const { return velocity_; }  // units per second, world space
  void set_velocity(Vec3 v) { Change(velocity_, v); }
  Vec3 angularVelocity() const { return angular_velocity_; }  // radians per second, world space
  void set_angularVelocity(Vec3 w) { Change(angular_velocity_, w); }
  bool isKinematic() const { return is_kinematic_; }  // moved only by its transform, pushes others
  void set_isKinematic(bool kinematic) { Change(is_kinematic_, kinematic); }
  bool useGravity() const { return use_gravity_; }  // gravity along -y
  void set_useGravity(bool on) { Change(use_gravity_, on); }
  float drag() const { return drag_; }  // linear damping per second
  void set_drag(float per_second) { Change(drag_, per_second); }
  float angularDrag() const { return angular_drag_; }  // angular damping per second
  void set_angularDrag(float per_second) { Change(angular_drag_, per_second); }
  VehicleSubsteps wheelSubsteps;  // for the wheel colliders of this body, read every step

  // The centre of mass, a local offset from the object's origin: (0, 0, 0) by default; cars
  // set theirs low, e.g. {0, -0.2f, 0}. A change is taken in at the next physics step.
  Vec3 centerOfMass() const { return center_of_mass_; }
  void set_centerOfMass(Vec3 offset);

  // Pushes the body at its centre of mass in the next physics step (see PushKind); forces add
  // up until the step takes them. Typical: AddForce({0, 0, 3000}) pushes a car forward.
  void AddForce(Vec3 force, PushKind mode = PushKind::kForce);
  // Turns the body about its centre of mass, world axes.
  void AddTorque(Vec3 torque, PushKind mode = PushKind::kForce);

  // A body at rest is put to sleep by the simulating backend and costs nothing until something
  // touches it, pushes it or moves it. The kinematic backend never sleeps.
  bool sleeping() const { return sleeping_; }
  // Stops the body (velocities 0) and lets it sleep from the next step.
  void Sleep();
  void WakeUp();

  // For physics backends: the forces and requests gathered since the last step, taken once.
  struct PendingMotion {
    int sleepRequest = 0;  // -1 sleep, +1 wake up, 0 nothing asked
    bool any = false;      // anything at all
    bool pushed = false;   // a force or torque was added (it may still add up to nothing)
    Vec3 force[4];         // by PushKind
    Vec3 torque[4];        // by PushKind
  };
  PendingMotion TakePendingMotion();
  bool hasPendingMotion() const { return pending_.any; }
  void SetSleeping(bool sleeping) { sleeping_ = sleeping; }
  // The velocities the simulation gave the body, which the backend has already.
  void SetSimulatedVelocities(Vec3 v, Vec3 w) {
    velocity_ = v;
    angular_velocity_ = w;
  }
  PhysicsSlot& physicsSlot() { return slot_; }

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;

 private:
  // Tells the physics world that the body's settings or pushes changed.
  void NoteChanged();
  template <class T>
  void Change(T& field, const T& value) {
    if (SetIfDifferent(field, value)) NoteChanged();
  }

  // What a step reads of a body sits together: the pushes' vectors come last.
  float mass_ = 1;
  Vec3 velocity_;
  Vec3 angular_velocity_;
  bool is_kinematic_ = false;
  bool use_gravity_ = true;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  PhysicsSlot slot_;
  Vec3 center_of_mass_;
  bool sleeping_ = false;
  PendingMotion pending_;
};

// A volume that touches others. A trigger reports entries and pushes nothing. What the setters
// here and in the kinds below change, a simulating backend takes in at the next physics step
// (moves of the object, at once); a setter given the value the collider has costs nothing.
class Collider : public Component {
 public:
  // A disabled collider touches nothing and is not hit by casts.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // A trigger reports entries (onTriggerEntry) and pushes nothing.
  bool isTrigger() const { return is_trigger_; }
  void set_isTrigger(bool trigger);
  // The shape's local offset from the object's origin, (0, 0, 0) by default.
  Vec3 center() const { return center_; }
  void set_center(Vec3 offset);

  // The rigidbody on this object or its nearest parent that has one, or nullptr (static).
  RigidBody* body() const;
  // Enabled and on an object that is active in the scene.
  bool takesPart() const;
  // For physics backends.
  PhysicsSlot& physicsSlot() { return slot_; }

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;
  // Tells the physics world that what places or shapes this collider changed.
  void NoteSettingsChanged();
  // Sets `field` and tells the physics world when it changed (see SetIfDifferent).
  template <class T>
  void ChangeSetting(T& field, const T& value) {
    if (SetIfDifferent(field, value)) NoteSettingsChanged();
  }

 private:
  PhysicsSlot slot_;
  Vec3 center_;
  bool enabled_ = true;
  bool is_trigger_ = false;
};

class BoxCollider : public Collider {
 public:
  // Local edge lengths, scaled by the object's scale; (1, 1, 1) by default.
  Vec3 size() const { return size_; }
  void set_size(Vec3 edges);

 private:
  Vec3 size_ = Vec3::One();
};

class SphereCollider : public Collider {
 public:
  // Local, scaled by the object's largest scale component; 0.5 by default.
  float radius() const { return radius_; }
  void set_radius(float radius);

 private:
  float radius_ = 0.5f;
};

// What a collision or trigger entry tells about the other side.
struct Contact {
  SceneObject& other;       // the other object
  Collider& otherCollider;  // the other collider
  Vec3 relativeVelocity;    // units per second, the other side's velocity minus ours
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
  virtual void OnBodyAdded(RigidBody&) {}
  virtual void OnBodyRemoved(RigidBody&) {}
  // True for a backend that takes the scene's changes (PhysicsWorld::TakeChanges) instead of
  // looking at every collider each step; the world records them only for such a backend.
  virtual bool FollowsChanges() const { return false; }
  // The first collider along the cast that `query.Accepts`, or false. The default hits nothing.
  virtual bool Raycast(PhysicsWorld& /*world*/, const CastQuery& /*query*/, CastHit& /*hit*/) {
    return false;
  }
  virtual bool BoxCast(PhysicsWorld& /*world*/, const CastQuery& /*query*/, CastHit& /*hit*/) {
    return false;
  }
};

// The scene's physics: the registry of bodies and colliders, the backend that moves them and
// the contact entries it delivers.
class PhysicsWorld {
 public:
  PhysicsWorld(Engine& engine, std::unique_ptr<PhysicsBackend> backend);
  ~PhysicsWorld();

  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<RigidBody*>& bodies() const { return bodies_; }
  Vec3 gravity{0, -9.81f, 0};

  // One fixed step: simulate, then deliver a collision or trigger entry for every pair that
  // began to touch, once per beginning, to the behaviours of both objects. A pair needs at
  // least one rigidbody; colliders of the same body never touch each other.
  void Step(float dt);

  // Casts against the scene as it stands now (objects moved since the last step included;
  // collider and body settings changed since then count from the next step).
  // A ray from `origin` along `direction` (any length but zero) up to `maxDistance` units; the
  // hit nearest the origin among colliders on `layerMask` wins. Example: a ray straight down
  // from 10 units above a ground plane hits at distance 10 with normal (0, 1, 0). A shape the
  // ray starts inside (or the box of a box cast already overlaps) is not hit.
  bool Raycast(Vec3 origin, Vec3 direction, CastHit& hit, float maxDistance = kUnlimited,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::kIgnore);
  // A box of `halfExtents` (rotated by `orientation`) swept from `center` along `direction`;
  // the distance is how far the box travels until it first touches something.
  bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, CastHit& hit,
               Quat orientation = Quat::Identity(), float maxDistance = kUnlimited,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::kIgnore);

  // An object whose transform, parent, colliders or bodies changed (PhysicsChange bits); called
  // by the transform setters and by colliders and bodies, for objects with either on or below.
  void NoteChange(SceneObject& object, uint8_t what);
  struct ObjectChange {
    SceneObject* object;
    uint8_t what;  // PhysicsChange bits
  };
  // The objects noted since the last call, each once with its changes among `bits`, in the
  // order they were first noted; objects removed meanwhile are left out. Changes not among
  // `bits` stay noted for a later call.
  void TakeChanges(std::vector<ObjectChange>& out, uint8_t bits = kAllChanges) {
    if (!changed_.empty()) TakeNoted(out, bits);
  }
  // For backends writing a simulated pose back: turns `object` to the world `rotation`, then
  // puts it where its point `offset` (in its world-scaled axes) is at the world `point`, as
  // SetRotation and then SetPosition would, without noting a change: the backend has this pose
  // already. What rides along below the object still needs a NoteChange.
  void PlaceSimulated(SceneObject& object, Quat rotation, Vec3 point, Vec3 offset);

  // Layers that ignore each other neither touch nor push (and wheels do not stand on them).
  // Every pair of layers collides until told otherwise.
  void IgnoreLayerPair(int layer1, int layer2, bool ignore = true);
  bool LayerPairIgnored(int layer1, int layer2) const {
    if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) return false;
    return (layer_masks_[layer1] & LayerBit(layer2)) == 0;
  }
  // The mask of the layers that `layer` collides with.
  uint32_t LayerContactMask(int layer) const {
    return LayerBit(layer) ? layer_masks_[layer] : kAllLayers;
  }

 private:
  friend class Collider;
  friend class RigidBody;
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(RigidBody& b);
  void Remove(RigidBody& b);
  void TakeNoted(std::vector<ObjectChange>& out, uint8_t bits);
  // Counts a collider or body in or out of its object and every ancestor.
  static void Count(SceneObject& object, int delta);

  Engine& engine_;
  std::unique_ptr<PhysicsBackend> backend_;
  bool follow_changes_ = false;
  std::vector<Handle> changed_;  // objects with changes not taken yet
  uint64_t next_order_ = 1;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  uint32_t layer_masks_[kLayerCount];  // bit j of entry i: layer i collides with layer j
  // Pairs of collider handles touching after the last step, sorted; and the next step's.
  std::vector<std::pair<uint64_t, uint64_t>> touching_, now_;
  struct Began {
    ColliderPair pair;
    std::pair<uint64_t, uint64_t> key;
  };
  std::vector<Began> began_;  // kept for its room; filled and emptied within a step
  std::vector<ColliderPair> scratch_;
};

}  // namespace host
