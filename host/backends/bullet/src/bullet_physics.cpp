#include "host_bullet/bullet_physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "bullet_convert.h"
#include "bullet_objects.h"
#include "host/colliders.h"
#include "host/scene_object.h"
#include "host/sorted_lookup.h"
#include "host/wheel_collider.h"
#include "wheel_vehicle.h"

namespace host {

using bullet::FromBt;
using bullet::InfoOf;
using bullet::ObjectInfo;
using bullet::ToBt;

namespace {

// Below these speeds (units/s, rad/s) for two seconds a body falls asleep. Bullet's defaults
// (0.8 and 1) would stop a car creeping at walking pace.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Bullet's box margin, made smaller for thin boxes so the box keeps its size.
constexpr float kBoxMargin = 0.04f;

enum class Kind { kNone, kBox, kSphere, kCapsule, kMesh, kWheel };

Kind KindOf(const Collider& c) {
  if (dynamic_cast<const WheelCollider*>(&c)) return Kind::kWheel;
  if (dynamic_cast<const BoxCollider*>(&c)) return Kind::kBox;
  if (dynamic_cast<const SphereCollider*>(&c)) return Kind::kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return Kind::kCapsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return Kind::kMesh;
  return Kind::kNone;
}

bool Same(const Quat& a, const Quat& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

float Component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// Everything a Bullet shape is built from; a change rebuilds it.
struct ShapeKey {
  Kind kind = Kind::kNone;
  Vec3 size;              // box half extents; capsule: x = length of the straight part; mesh: scale
  float radius = 0;       // sphere and capsule
  int axis = 1;           // capsule
  uint64_t revision = 0;  // mesh
  bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& c, Kind kind, Vec3 scale) {
  ShapeKey key;
  key.kind = kind;
  Vec3 s = Abs(scale);
  switch (kind) {
    case Kind::kBox:
      key.size = Abs(Scale(static_cast<const BoxCollider&>(c).size(), s)) * 0.5f;
      break;
    case Kind::kSphere:
      key.radius =
          std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
      break;
    case Kind::kCapsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      key.axis = std::clamp(cap.direction(), 0, 2);
      float across = std::max(Component(s, (key.axis + 1) % 3), Component(s, (key.axis + 2) % 3));
      key.radius = std::abs(cap.radius()) * across;
      key.size.x = std::max(0.0f, std::abs(cap.height()) * Component(s, key.axis) - 2 * key.radius);
      break;
    }
    case Kind::kMesh:
      key.revision = static_cast<const MeshCollider&>(c).revision();
      key.size = scale;
      break;
    default:
      break;
  }
  return key;
}

// A Bullet shape and the mesh data it points into.
struct Shape {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

std::unique_ptr<btBoxShape> MakeBox(Vec3 half) {
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  float margin = std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z}));
  box->setMargin(std::max(margin, 1e-4f));
  return box;
}

std::unique_ptr<Shape> MakeShape(const ShapeKey& key, const Collider& c) {
  auto s = std::make_unique<Shape>();
  switch (key.kind) {
    case Kind::kBox:
      s->shape = MakeBox(key.size);
      break;
    case Kind::kSphere:
      s->shape = std::make_unique<btSphereShape>(key.radius);
      break;
    case Kind::kCapsule:
      if (key.axis == 0)
        s->shape = std::make_unique<btCapsuleShapeX>(key.radius, key.size.x);
      else if (key.axis == 2)
        s->shape = std::make_unique<btCapsuleShapeZ>(key.radius, key.size.x);
      else
        s->shape = std::make_unique<btCapsuleShape>(key.radius, key.size.x);
      break;
    case Kind::kMesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      if (mesh.triangles().empty()) return nullptr;
      for (Vec3 v : mesh.vertices()) {
        Vec3 p = Scale(v, key.size);
        s->vertices.insert(s->vertices.end(), {p.x, p.y, p.z});
      }
      s->indices.assign(mesh.triangles().begin(), mesh.triangles().end());
      s->mesh = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s->indices.size() / 3), s->indices.data(), 3 * sizeof(int),
          static_cast<int>(mesh.vertices().size()), s->vertices.data(), 3 * sizeof(btScalar));
      s->shape = std::make_unique<btBvhTriangleMeshShape>(s->mesh.get(), true);
      break;
    }
    default:
      return nullptr;
  }
  return s;
}

// A descendant's pose relative to `ancestor`, from local transforms only, so it stays exactly
// the same while the ancestor moves.
struct RelativePose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
};

RelativePose Relative(const SceneObject& o, const SceneObject& ancestor) {
  if (&o == &ancestor || o.parent() == nullptr) return {};
  RelativePose p = Relative(*o.parent(), ancestor);
  return {p.rotation * Scale(p.scale, o.localPosition()) + p.position,
          p.rotation * o.localRotation(), Scale(p.scale, o.localScale())};
}

// A point of `o` (local) in the centre-of-mass frame of `body`.
Vec3 InBodyFrame(const SceneObject& o, Vec3 local, const RigidBody& body, RelativePose& rel) {
  const SceneObject& b = body.object();
  rel = Relative(o, b);
  Vec3 in_body = rel.rotation * Scale(rel.scale, local) + rel.position;
  return Scale(b.worldScale(), in_body - body.centerOfMass());
}

float Damping(float per_second) { return per_second > 0 ? 1.0f - std::exp(-per_second) : 0.0f; }

uint64_t Key(const Collider& c) {
  Handle h = c.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

// Bodies do not touch their own parts, static colliders do not touch each other, and layers
// told to ignore each other do not touch.
bool MayTouch(const ObjectInfo* a, const ObjectInfo* b, const PhysicsWorld* scene) {
  if (a == nullptr || b == nullptr || a->body == b->body) return false;
  return scene == nullptr || !scene->LayerPairIgnored(a->object->layer(), b->object->layer());
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return MayTouch(InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                    InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject)), scene);
  }
  const PhysicsWorld* scene = nullptr;
};

// Checks again per step, so a layer change takes effect on pairs that already overlap.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && MayTouch(InfoOf(a), InfoOf(b), scene);
  }
  const PhysicsWorld* scene = nullptr;
};

enum class Placement { kNone, kStatic, kTrigger, kChild, kWheel };

// One solid collider of a body's compound shape.
struct Child {
  Collider* collider = nullptr;
  ShapeKey key;
  Vec3 origin;  // in the body's centre-of-mass frame
  Quat rotation;
  bool operator==(const Child& o) const {
    return collider == o.collider && key == o.key && origin == o.origin &&
           Same(rotation, o.rotation);
  }
};

// What the next sync redoes for a collider (bits).
enum Redo : uint8_t {
  kRedoWorldPose = 1u << 0,  // only its world pose moved: static colliders and triggers follow
  kRedoAll = 1u << 1,        // placement, shape and pose
};

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  Kind kind = Kind::kNone;
  uint64_t order = 0;  // the scene's order of colliders
  Placement placement = Placement::kNone;
  RigidBody* body = nullptr;   // for kTrigger, kChild and kWheel
  BodyEntry* owner = nullptr;  // the entry of `body`, which lists this collider as a member
  ShapeKey key;
  std::unique_ptr<Shape> shape;
  std::unique_ptr<btCollisionObject> object;  // kStatic and kTrigger
  ObjectInfo info;
  Vec3 position;  // the pose given to `object`
  Quat rotation;
  Child child;               // kChild: its part of the body's compound
  bullet::WheelMount mount;  // kWheel
  uint8_t redo = 0;          // Redo bits; not 0 while it waits in the list of the next sync
};

// What every step reads and writes of a body comes first, together; what only a change of its
// colliders needs comes last.
struct BodyEntry {
  RigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<bullet::WheelVehicle> vehicle;
  std::vector<bullet::WheelMount> wheels;
  std::vector<ColliderEntry*> members;  // its children, wheels and triggers, in scene order
  int riders = 0;                       // members that are triggers: they follow the body's pose
  bool membersChanged = true;           // a member joined, left or moved on the body
  bool wheelsChanged = true;            // `wheels` differs from what the vehicle has
  bool moved = true;    // its object's pose or scale may differ from what Bullet has
  bool queued = false;  // waits in the list of the next sync
  bool inWorld = false;
  bool vehicleInWorld = false;
  bool placedOnce = false;
  // What was last exchanged with the scene, to tell a script's change from the simulation's.
  bool kinematic = false;
  bool ownGravity = false;  // Bullet pulls the body (not its wheels, not switched off)
  float mass = -1;
  float drag = std::numeric_limits<float>::quiet_NaN();  // none given yet
  float angularDrag = std::numeric_limits<float>::quiet_NaN();
  Vec3 velocity, angularVelocity;
  Vec3 gravity;  // the world's gravity when the body's own was last set
  Vec3 position;
  Quat rotation;
  Vec3 centerOfMass, scale;

  uint64_t order = 0;  // the scene's order of bodies
  ObjectInfo info;
  std::vector<Collider*> children;  // compound child i
  std::vector<Child> placed;        // what the compound was built from
};

ColliderEntry* EntryFor(Collider& c) {
  return static_cast<ColliderEntry*>(c.physicsSlot().backendEntry);
}
BodyEntry* EntryFor(RigidBody& b) { return static_cast<BodyEntry*>(b.physicsSlot().backendEntry); }

template <class Entry>
void SortByOrder(std::vector<Entry*>& list) {
  auto earlier = [](const Entry* a, const Entry* b) { return a->order < b->order; };
  // Changes are often noted in the scene's order already (a pass over the bodies).
  if (!std::is_sorted(list.begin(), list.end(), earlier))
    std::sort(list.begin(), list.end(), earlier);
}

}  // namespace

struct BulletPhysics::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  PhysicsWorld* scene = nullptr;
  // Every entry, owned here; colliders and bodies find theirs through their physics slot.
  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<const RigidBody*, std::unique_ptr<BodyEntry>> bodies;
  // What the next sync looks at: colliders with Redo bits, bodies that are queued.
  std::vector<ColliderEntry*> dirty_colliders;
  std::vector<BodyEntry*> dirty_bodies;
  std::vector<PhysicsWorld::ObjectChange> changes;  // taken from the scene, reused
  std::vector<std::unique_ptr<Shape>> retired;      // freed once no compound points at them
  // Last step's touching pairs by collider handles, sorted; and this step's, as they are found.
  std::vector<std::pair<uint64_t, uint64_t>> touching, now;
  struct Found {
    std::pair<uint64_t, uint64_t> key;
    Collider* a;
    Collider* b;
    float distance;
  };
  std::vector<Found> found;  // the contact points of a step, one a pair and manifold
  Vec3 gravity{0, -10, 0};
  SyncWork work;
  bool aabbs_stale = false;
  bool held_objects = false;  // something has been in this world

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
  }

  ~Impl() {
    for (auto& [b, e] : bodies) {
      RemoveBody(*e);
      e->body->physicsSlot().backendEntry = nullptr;
    }
    for (auto& [c, e] : colliders) {
      if (e->object) world.removeCollisionObject(e->object.get());
      e->collider->physicsSlot().backendEntry = nullptr;
    }
  }

  void Attach(PhysicsWorld& w) {
    scene = &w;
    filter.scene = &w;
    dispatcher.scene = &w;
  }

  ColliderEntry& EntryOf(Collider& c) {
    if (ColliderEntry* e = EntryFor(c)) return *e;
    auto& slot = colliders[&c];
    slot = std::make_unique<ColliderEntry>();
    slot->collider = &c;
    slot->kind = KindOf(c);
    slot->order = c.physicsSlot().order;
    c.physicsSlot().backendEntry = slot.get();
    return *slot;
  }

  BodyEntry& BodyOf(RigidBody& b) {
    if (BodyEntry* e = EntryFor(b)) return *e;
    auto& slot = bodies[&b];
    slot = std::make_unique<BodyEntry>();
    slot->body = &b;
    slot->order = b.physicsSlot().order;
    b.physicsSlot().backendEntry = slot.get();
    return *slot;
  }

  void QueueCollider(ColliderEntry& e, uint8_t redo) {
    // A collider placed on its body moves with it in Bullet already.
    if (redo == kRedoWorldPose && !e.object) return;
    if (e.redo == 0) dirty_colliders.push_back(&e);
    e.redo |= redo;
  }

  void QueueBody(BodyEntry& e, bool moved) {
    e.moved = e.moved || moved;
    if (e.queued) return;
    e.queued = true;
    dirty_bodies.push_back(&e);
  }

  void MembersChanged(BodyEntry& e) {
    e.membersChanged = true;
    QueueBody(e, false);
  }

  void Join(BodyEntry& owner, ColliderEntry& e) {
    auto at =
        std::lower_bound(owner.members.begin(), owner.members.end(), e.order,
                         [](const ColliderEntry* m, uint64_t order) { return m->order < order; });
    owner.members.insert(at, &e);
    e.owner = &owner;
    if (e.placement == Placement::kTrigger) ++owner.riders;
    MembersChanged(owner);
  }

  void RemoveBody(BodyEntry& e) {
    if (e.vehicleInWorld) world.removeAction(e.vehicle.get());
    e.vehicleInWorld = false;
    if (e.inWorld) world.removeRigidBody(e.rb.get());
    e.inWorld = false;
  }

  void Unplace(ColliderEntry& e) {
    if (e.object) world.removeCollisionObject(e.object.get());
    e.object.reset();
    if (BodyEntry* owner = e.owner) {
      if (e.placement == Placement::kWheel && owner->vehicle)
        owner->vehicle->RemoveWheel(static_cast<WheelCollider*>(e.collider));
      std::erase(owner->members, &e);
      if (e.placement == Placement::kTrigger) --owner->riders;
      MembersChanged(*owner);
    }
    e.placement = Placement::kNone;
    e.body = nullptr;
    e.owner = nullptr;
  }

  void Retire(ColliderEntry& e) {
    if (e.shape) retired.push_back(std::move(e.shape));
  }

  // What the scene changed since the last sync, turned into the colliders and bodies to redo.
  // Settings changed by setters wait for the next step, as the scene tells casts they do.
  void TakeSceneChanges(bool step) {
    changes.clear();
    scene->TakeChanges(changes,
                       step ? kAllChanges : kAllChanges & ~(kSettingsChanged | kBodyChanged));
    for (const PhysicsWorld::ObjectChange& change : changes) {
      SceneObject& o = *change.object;
      if (change.what & kShapeChanged)
        MarkSubtree(o);
      else if (change.what & kPoseChanged)
        MarkMoved(o, false);
      if (change.what & kComponentsChanged) MarkOwn(o, kRedoAll);
      if (change.what & kSettingsChanged) MarkSettings(o);
      if (change.what & kBodyChanged)
        for (RigidBody* b : o.physics().bodies) QueueBody(BodyOf(*b), false);
    }
  }

  void MarkOwn(SceneObject& o, uint8_t redo) {
    for (Collider* c : o.physics().colliders) QueueCollider(EntryOf(*c), redo);
    for (RigidBody* b : o.physics().bodies) QueueBody(BodyOf(*b), true);
  }

  void MarkSubtree(SceneObject& o) {
    if (o.physics().inSubtree == 0) return;
    MarkOwn(o, kRedoAll);
    for (SceneObject* child : o.children()) MarkSubtree(*child);
  }

  // The body on `o` (entry `e`) is all there is in o's subtree with its own members, none of
  // them a trigger riding along: when `o` moves, only the body itself has anything to do.
  static bool CarriesOnlyItsOwn(const SceneObject& o, const BodyEntry& e) {
    const ObjectPhysics& here = o.physics();
    return here.bodies.size() == 1 && e.riders == 0 &&
           here.inSubtree == 1 + static_cast<int>(e.members.size());
  }

  // `o` moved. A collider whose body moved along (the body sits on `o` or between it and the
  // collider) keeps its place on the body; the others are placed anew.
  void MarkMoved(SceneObject& o, bool body_moved) {
    const ObjectPhysics& here = o.physics();
    if (here.inSubtree == 0) return;
    if (!body_moved && here.bodies.size() == 1) {
      BodyEntry& e = BodyOf(*here.bodies.front());
      if (CarriesOnlyItsOwn(o, e)) {
        QueueBody(e, true);
        return;
      }
    }
    body_moved = body_moved || !here.bodies.empty();
    for (Collider* c : here.colliders)
      QueueCollider(EntryOf(*c), body_moved ? kRedoWorldPose : kRedoAll);
    for (RigidBody* b : here.bodies) QueueBody(BodyOf(*b), true);
    for (SceneObject* child : o.children()) MarkMoved(*child, body_moved);
  }

  // A setter changed a collider or body on `o`: its colliders are placed anew, and a body whose
  // centre of mass moved places its members anew too (its shapes and wheels sit relative to it).
  void MarkSettings(SceneObject& o) {
    for (Collider* c : o.physics().colliders) QueueCollider(EntryOf(*c), kRedoAll);
    for (RigidBody* b : o.physics().bodies) {
      BodyEntry& e = BodyOf(*b);
      if (!e.placedOnce || b->centerOfMass() == e.centerOfMass) continue;
      for (ColliderEntry* m : e.members) QueueCollider(*m, kRedoAll);
      QueueBody(e, true);
    }
  }

  // Brings Bullet's objects in line with the scene: shapes, placement, poses moved by scripts,
  // and before a step the settings setters changed and the forces scripts added. Only what
  // changed is redone: a body is looked at when it moved, when one of its setters changed it
  // or it was pushed, or when the world's gravity or its layers' contacts changed.
  void Sync(bool step) {
    Vec3 g = scene->gravity;
    if (!(g == gravity)) {
      gravity = g;
      world.setGravity(ToBt(g));
      // Every body's own pull, and its wheels', follow the world's.
      for (RigidBody* b : scene->bodies()) QueueBody(BodyOf(*b), false);
    }
    TakeSceneChanges(step);
    // In the scene's order, so Bullet's lists stay the same from run to run.
    // Redoing a collider or a body queues no other collider or body.
    if (!dirty_colliders.empty()) {
      SortByOrder(dirty_colliders);
      for (ColliderEntry* e : dirty_colliders) SyncCollider(*e);
      dirty_colliders.clear();
    }
    for (BodyEntry* e : dirty_bodies) e->queued = false;
    if (!dirty_bodies.empty()) {
      SortByOrder(dirty_bodies);
      for (BodyEntry* e : dirty_bodies) SyncBody(*e, step);
    }
    dirty_bodies.clear();
    retired.clear();
  }

  void SyncCollider(ColliderEntry& e) {
    const uint8_t redo = e.redo;
    e.redo = 0;
    if (e.kind == Kind::kNone) return;
    ++work.colliders;
    if (redo & kRedoAll)
      PlaceCollider(e);
    else if (e.object)
      PoseObject(e, false);
  }

  void PlaceCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    Placement want = Placement::kNone;
    RigidBody* body = nullptr;
    BodyEntry* owner = nullptr;
    if (c.takesPart()) {
      body = c.body();
      owner = body ? &BodyOf(*body) : nullptr;
      if (e.kind == Kind::kWheel)
        want = owner ? Placement::kWheel : Placement::kNone;
      else if (e.kind == Kind::kMesh && owner)
        want = Placement::kNone;  // meshes are ground only
      else if (c.isTrigger())
        want = Placement::kTrigger;
      else
        want = owner ? Placement::kChild : Placement::kStatic;
      if (want == Placement::kNone) body = nullptr;
    }
    if (want != e.placement || body != e.body) {
      Unplace(e);
      e.placement = want;
      e.body = body;
      if (want != Placement::kNone && owner != nullptr) Join(*owner, e);
    }
    if (want == Placement::kNone) return;

    SceneObject& o = c.object();
    if (want == Placement::kWheel) {
      RelativePose rel;
      e.mount.wheel = static_cast<WheelCollider*>(&c);
      e.mount.mount = ToBt(InBodyFrame(o, c.center(), *body, rel));
      e.mount.basis = ToBt(rel.rotation);
      MembersChanged(*owner);
      return;
    }

    ShapeKey key = KeyOf(c, e.kind, o.worldScale());
    bool rebuilt = false;
    if (!e.shape || !(key == e.key)) {
      if (e.object) world.removeCollisionObject(e.object.get());
      e.object.reset();
      Retire(e);
      e.shape = MakeShape(key, c);
      e.key = key;
      rebuilt = true;
    }
    if (want == Placement::kChild) {
      RelativePose rel;
      Vec3 origin = InBodyFrame(o, c.center(), *body, rel);
      e.child = {&c, key, origin, rel.rotation};
      MembersChanged(*owner);
      return;
    }
    if (!e.shape) return;
    PoseObject(e, rebuilt);
  }

  // A static collider or trigger at its world pose.
  void PoseObject(ColliderEntry& e, bool rebuilt) {
    Collider& c = *e.collider;
    SceneObject& o = c.object();
    Vec3 position = o.PointToWorld(c.center());
    Quat rotation = o.rotation();
    if (!e.object) {
      bool trigger = e.placement == Placement::kTrigger;
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(e.shape->shape.get());
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (trigger && e.body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.object->setCollisionFlags(flags);
      // Static objects wait for a body to touch them; triggers that ride on a body look out.
      e.object->forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      e.info = {e.body, &o, &c, nullptr, trigger};
      e.object->setUserPointer(&e.info);
      e.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
      e.position = position;
      e.rotation = rotation;
      world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    } else if (rebuilt || !(position == e.position) || !Same(rotation, e.rotation)) {
      e.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
      e.position = position;
      e.rotation = rotation;
      world.updateSingleAabb(e.object.get());
    }
  }

  // A body of one collider at its centre of mass uses that shape itself, which Bullet handles
  // faster than a compound of one.
  btCollisionShape* ShapeOf(BodyEntry& e) {
    if (e.placed.size() == 1 && e.placed[0].origin == Vec3{} &&
        Same(e.placed[0].rotation, Quat::Identity()))
      return EntryOf(*e.placed[0].collider).shape->shape.get();
    return e.compound.get();
  }

  void SetMass(BodyEntry& e) {
    RigidBody& b = *e.body;
    btRigidBody& rb = *e.rb;
    if (b.isKinematic()) {
      rb.setMassProps(0, btVector3(0, 0, 0));  // marks it static; it is kinematic instead
      rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      float mass = std::max(b.mass(), 1e-3f);
      btVector3 inertia(0, 0, 0);
      if (!e.placed.empty()) {
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
      } else {
        float i = 0.4f * mass * 0.25f;  // a ball of radius 0.5
        inertia.setValue(i, i, i);
      }
      rb.setMassProps(mass, inertia);
      if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    rb.updateInertiaTensor();
    e.mass = b.mass();
    e.kinematic = b.isKinematic();
  }

  // The compound and the wheels from the body's members, when they changed.
  bool RebuildShapes(BodyEntry& e) {
    if (!e.membersChanged && e.compound) return false;
    e.membersChanged = false;
    std::vector<Child> wanted;
    std::vector<bullet::WheelMount> wheels;
    for (const ColliderEntry* m : e.members) {
      if (m->placement == Placement::kChild && m->shape) wanted.push_back(m->child);
      if (m->placement == Placement::kWheel) wheels.push_back(m->mount);
    }
    e.wheels = std::move(wheels);
    e.wheelsChanged = true;
    if (e.compound && wanted == e.placed) return false;
    RemoveBody(e);
    auto compound = std::make_unique<btCompoundShape>();
    e.children.clear();
    for (const Child& child : wanted) {
      compound->addChildShape(btTransform(ToBt(child.rotation), ToBt(child.origin)),
                              EntryOf(*child.collider).shape->shape.get());
      e.children.push_back(child.collider);
    }
    e.compound = std::move(compound);
    e.placed = std::move(wanted);
    if (e.rb) e.rb->setCollisionShape(ShapeOf(e));
    return true;
  }

  void SyncBody(BodyEntry& e, bool step) {
    ++work.bodiesLookedAt;
    RigidBody& b = *e.body;
    SceneObject& o = b.object();
    if (!o.activeInScene()) {
      RemoveBody(e);
      if (step) b.TakePendingMotion();
      return;
    }

    bool mass_changed = RebuildShapes(e);
    if (!e.rb) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, ShapeOf(e));
      e.rb = std::make_unique<btRigidBody>(info);
      e.info = {&b, &o, nullptr, &e.children, false};
      e.rb->setUserPointer(&e.info);
      e.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
      mass_changed = true;
    }
    if (b.isKinematic() != e.kinematic) RemoveBody(e);  // re-added with its new kind below
    // Bullet's pull of a body is its mass times gravity: a new mass needs it set again.
    const bool new_mass = mass_changed || b.mass() != e.mass || b.isKinematic() != e.kinematic;
    if (new_mass) SetMass(e);
    btRigidBody& rb = *e.rb;

    if (e.moved || !e.placedOnce) {
      e.moved = false;
      ++work.bodies;
      Vec3 position = o.position();
      Quat rotation = o.rotation();
      Vec3 scale = o.worldScale();
      if (!e.placedOnce || !(position == e.position) || !Same(rotation, e.rotation) ||
          !(b.centerOfMass() == e.centerOfMass) || !(scale == e.scale)) {
        btTransform t(ToBt(rotation), ToBt(position + rotation * Scale(scale, b.centerOfMass())));
        rb.setWorldTransform(t);
        // A kinematic body's step from here to its new pose gives its velocity for pushing.
        if (!b.isKinematic() || !e.placedOnce) rb.setInterpolationWorldTransform(t);
        rb.activate();
        if (e.inWorld) world.updateSingleAabb(&rb);
        e.placedOnce = true;
      }
      e.position = position;
      e.rotation = rotation;
      e.centerOfMass = b.centerOfMass();
      e.scale = scale;
    }

    if (!(b.velocity() == e.velocity)) {
      if (!b.isKinematic()) {
        rb.setLinearVelocity(ToBt(b.velocity()));
        rb.activate();
      }
      e.velocity = b.velocity();
    }
    if (!(b.angularVelocity() == e.angularVelocity)) {
      if (!b.isKinematic()) {
        rb.setAngularVelocity(ToBt(b.angularVelocity()));
        rb.activate();
      }
      e.angularVelocity = b.angularVelocity();
    }

    if (!(b.drag() == e.drag && b.angularDrag() == e.angularDrag)) {
      rb.setDamping(Damping(b.drag()), Damping(b.angularDrag()));
      e.drag = b.drag();
      e.angularDrag = b.angularDrag();
    }
    // A car's wheels apply its gravity together with the suspension.
    bool wheels_pull = !e.wheels.empty() && !b.isKinematic();
    const bool own_gravity = !wheels_pull && b.useGravity();
    if (new_mass || own_gravity != e.ownGravity || !(gravity == e.gravity)) {
      if (own_gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
      } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
      }
      e.ownGravity = own_gravity;
      e.gravity = gravity;
    }

    if (step) ApplyPendingMotion(e);

    if (!e.inWorld) {
      world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      e.inWorld = true;
    }

    if (!e.wheels.empty()) {
      if (!e.vehicle) {
        e.vehicle = std::make_unique<bullet::WheelVehicle>(rb, b);
        e.wheelsChanged = true;
      }
      if (e.wheelsChanged) e.vehicle->SetWheels(e.wheels);
      e.wheelsChanged = false;
      e.vehicle->Configure(scene->LayerContactMask(o.layer()), ToBt(gravity),
                           wheels_pull && b.useGravity());
      if (!e.vehicleInWorld) {
        world.addAction(e.vehicle.get());
        e.vehicleInWorld = true;
      }
    } else if (e.vehicle) {
      if (e.vehicleInWorld) world.removeAction(e.vehicle.get());
      e.vehicleInWorld = false;
      e.vehicle.reset();
    }
  }

  void ApplyPendingMotion(BodyEntry& e) {
    RigidBody& b = *e.body;
    if (!b.hasPendingMotion()) return;
    RigidBody::PendingMotion p = b.TakePendingMotion();
    if (b.isKinematic()) return;
    btRigidBody& rb = *e.rb;
    // A body only woken up has no pushes to look at.
    if (p.pushed) Push(rb, p);
    if (p.sleepRequest < 0) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.forceActivationState(ISLAND_SLEEPING);
    } else {
      rb.activate(true);
    }
  }

  static void Push(btRigidBody& rb, const RigidBody::PendingMotion& p) {
    float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
    const Vec3* f = p.force;
    const Vec3* t = p.torque;
    // Pushes of nothing change nothing.
    const Vec3 none{};
    if (!(f[0] == none && f[1] == none)) rb.applyCentralForce(ToBt(f[0] + f[1] * mass));
    if (!(f[2] == none && f[3] == none)) rb.applyCentralImpulse(ToBt(f[2] + f[3] * mass));
    if (!(t[0] == none && t[1] == none)) {
      btMatrix3x3 inertia = rb.getInvInertiaTensorWorld();
      bool turnable = inertia.determinant() != 0;
      btMatrix3x3 to_torque = turnable ? inertia.inverse() : btMatrix3x3::getIdentity();
      rb.applyTorque(ToBt(t[0]) + (turnable ? to_torque * ToBt(t[1]) : btVector3(0, 0, 0)));
    }
    if (!(t[2] == none)) rb.applyTorqueImpulse(ToBt(t[2]));
    if (!(t[3] == none)) rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(t[3]));
  }

  // The simulated poses and velocities back into the scene, for the bodies Bullet moved.
  void WriteBack() {
    for (RigidBody* b : scene->bodies()) {
      BodyEntry* entry = EntryFor(*b);
      if (entry == nullptr || !entry->inWorld) continue;
      BodyEntry& e = *entry;
      btRigidBody& rb = *e.rb;
      b->SetSleeping(rb.getActivationState() == ISLAND_SLEEPING);
      if (b->isKinematic() || !rb.isActive()) continue;
      const btTransform& t = rb.getWorldTransform();
      SceneObject& o = b->object();
      const Vec3 offset = e.centerOfMass == Vec3{} ? Vec3{} : Scale(e.scale, e.centerOfMass);
      scene->PlaceSimulated(o, FromBt(t.getRotation()), FromBt(t.getOrigin()), offset);
      e.position = o.position();
      e.rotation = o.rotation();
      // Bullet has the pose already; only what rides along needs telling (see MarkMoved).
      if (!CarriesOnlyItsOwn(o, e)) scene->NoteChange(o, kPoseChanged);
      e.velocity = FromBt(rb.getLinearVelocity());
      e.angularVelocity = FromBt(rb.getAngularVelocity());
      b->SetSimulatedVelocities(e.velocity, e.angularVelocity);
    }
  }

  // Pairs touching after the step: begun at negative distance, or touching before and still in
  // Bullet's contact cache (so resting contacts that hover around zero do not begin again).
  // Each pair counts with its nearest point, in the order of its handles.
  void GatherContacts(std::vector<ColliderPair>& out) {
    found.clear();
    int manifolds = dispatcher.getNumManifolds();
    if (manifolds == 0 && touching.empty()) return;  // nothing touches, nor did
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const ObjectInfo* ia = InfoOf(m->getBody0());
      const ObjectInfo* ib = InfoOf(m->getBody1());
      if (ia == nullptr || ib == nullptr) continue;
      const int points = m->getNumContacts();
      if (points == 0) continue;
      const size_t first = found.size();  // this manifold's pairs start here
      if (ia->Single() != nullptr && ib->Single() != nullptr) {
        // One collider on each side (a crate on the ground): one pair, at its nearest point.
        Collider* a = ia->Single();
        Collider* b = ib->Single();
        if (a == b) continue;
        uint64_t ka = Key(*a), kb = Key(*b);
        if (kb < ka) {
          std::swap(ka, kb);
          std::swap(a, b);
        }
        float nearest = m->getContactPoint(0).getDistance();
        for (int j = 1; j < points; ++j)
          nearest = std::min(nearest, btScalar(m->getContactPoint(j).getDistance()));
        found.push_back({{ka, kb}, a, b, nearest});
        continue;
      }
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        Collider* a = ia->ColliderAt(pt.m_index0);
        Collider* b = ib->ColliderAt(pt.m_index1);
        if (a == nullptr || b == nullptr || a == b) continue;
        uint64_t ka = Key(*a), kb = Key(*b);
        if (kb < ka) {
          std::swap(ka, kb);
          std::swap(a, b);
        }
        const std::pair<uint64_t, uint64_t> key{ka, kb};
        auto same = std::find_if(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                                 [&](const Found& f) { return f.key == key; });
        if (same == found.end())
          found.push_back({key, a, b, pt.getDistance()});
        else
          same->distance = std::min(same->distance, btScalar(pt.getDistance()));
      }
    }
    auto nearer = [](const Found& x, const Found& y) {
      return x.key < y.key || (x.key == y.key && x.distance < y.distance);
    };
    // Bullet keeps its manifolds in the order they were made, which is often the pairs' own.
    if (!std::is_sorted(found.begin(), found.end(), nearer))
      std::sort(found.begin(), found.end(), nearer);
    now.clear();
    SortedLookup before(touching);
    for (size_t i = 0; i < found.size(); ++i) {
      if (i > 0 && found[i].key == found[i - 1].key) continue;  // nearest point comes first
      if (found[i].distance < 0 || before.Contains(found[i].key)) {
        now.push_back(found[i].key);
        out.push_back({found[i].a, found[i].b});
      }
    }
    touching.swap(now);
  }

  // Casts see bodies where the last step left them.
  void RefreshBounds() {
    if (!aabbs_stale) return;
    world.updateAabbs();
    aabbs_stale = false;
  }

  // How far an unlimited cast has to reach: past everything in the world.
  float Reach(const CastQuery& q) {
    if (std::isfinite(q.maxDistance)) return q.maxDistance;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
      btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
      far = std::max(far, (corner - ToBt(q.origin)).length());
    }
    return far + Length(q.halfExtents) + 1;
  }
};

namespace {

Collider* ResultCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* s) {
  const ObjectInfo* info = InfoOf(o);
  return info ? info->ColliderAt(s ? s->m_triangleIndex : -1) : nullptr;
}

bool MayHit(const btBroadphaseProxy* proxy, const CastQuery& q) {
  const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (info == nullptr) return false;
  if (info->collider) return q.Accepts(*info->collider);
  return true;  // a body's children are looked at one by one
}

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to, const CastQuery& q)
      : ClosestRayResultCallback(from, to), q(q) {
    // The default sub-simplex cast misses large boxes now and then; GJK does not.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!MayHit(proxy, q)) return false;
    auto& me = const_cast<RayQuery&>(*this);
    return bullet::ExactBoxes(
        me, proxy,
        [&](const btCollisionObject* o, int child) -> Collider* {
          Collider* c = InfoOf(o)->ColliderAt(child);
          return c && q.Accepts(*c) ? c : nullptr;
        },
        me.collider);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    Collider* c = ResultCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (c == nullptr || !q.Accepts(*c)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
  const CastQuery& q;
  Collider* collider = nullptr;
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
  SweepQuery(const btVector3& from, const btVector3& to, const CastQuery& q)
      : ClosestConvexResultCallback(from, to), q(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, q); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    // A shape the box overlaps at the start is not in its way (as a ray from inside a shape
    // does not see it).
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    Collider* c = ResultCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (c == nullptr || !q.Accepts(*c)) return m_closestHitFraction;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
  const CastQuery& q;
  Collider* collider = nullptr;
};

}  // namespace

BulletPhysics::BulletPhysics() : impl_(std::make_unique<Impl>()) {}
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::Step(PhysicsWorld& world, float dt, std::vector<ColliderPair>& touching) {
  // Once a scene has left (everything removed), the next one gets a world of its own: Bullet's
  // broadphase keeps traces of what was in it, and a recorded visit must play the same however
  // the scene was reached.
  if (impl_->held_objects && impl_->colliders.empty() && impl_->bodies.empty())
    impl_ = std::make_unique<Impl>();
  impl_->Attach(world);
  impl_->work = {};
  impl_->Sync(true);
  impl_->held_objects = impl_->held_objects || !impl_->colliders.empty() || !impl_->bodies.empty();
  if (dt > 0) impl_->world.stepSimulation(dt, 0);
  impl_->WriteBack();
  impl_->aabbs_stale = true;
  impl_->GatherContacts(touching);
}

void BulletPhysics::OnColliderRemoved(Collider& collider) {
  Impl& m = *impl_;
  ColliderEntry* entry = EntryFor(collider);
  if (entry == nullptr) return;
  ColliderEntry& e = *entry;
  if (e.placement == Placement::kChild && e.owner) {
    // Its compound still points at the shape: take the body out until the next sync rebuilds it.
    BodyEntry& b = *e.owner;
    m.RemoveBody(b);
    b.placed.clear();
    b.children.clear();
    if (b.rb) b.rb->setCollisionShape(nullptr);
    b.compound.reset();
  }
  m.Unplace(e);
  if (e.redo != 0) std::erase(m.dirty_colliders, &e);
  collider.physicsSlot().backendEntry = nullptr;
  m.colliders.erase(&collider);
}

void BulletPhysics::OnBodyRemoved(RigidBody& body) {
  Impl& m = *impl_;
  BodyEntry* entry = EntryFor(body);
  if (entry == nullptr) return;
  BodyEntry& e = *entry;
  // Its colliders become static (or leave) at the next sync. In the scene's order, so Bullet's
  // lists stay the same from run to run.
  const std::vector<ColliderEntry*> members = e.members;
  for (ColliderEntry* c : members) {
    m.Unplace(*c);
    m.QueueCollider(*c, kRedoAll);
  }
  m.RemoveBody(e);
  if (e.queued) std::erase(m.dirty_bodies, &e);
  body.physicsSlot().backendEntry = nullptr;
  m.bodies.erase(&body);
}

bool BulletPhysics::FollowsChanges() const { return true; }

BulletPhysics::SyncWork BulletPhysics::syncWork() const { return impl_->work; }

bool BulletPhysics::Raycast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) {
  Impl& m = *impl_;
  m.Attach(world);
  m.Sync(false);
  m.RefreshBounds();
  float reach = m.Reach(query);
  btVector3 from = ToBt(query.origin);
  btVector3 to = from + ToBt(query.direction) * reach;
  RayQuery result(from, to, query);
  m.world.rayTest(from, to, result);
  if (!result.hasHit() || result.collider == nullptr) return false;
  hit.point = FromBt(result.m_hitPointWorld);
  hit.normal = Normalized(FromBt(result.m_hitNormalWorld));
  hit.distance = result.m_closestHitFraction * reach;
  hit.collider = result.collider;
  return true;
}

bool BulletPhysics::BoxCast(PhysicsWorld& world, const CastQuery& query, CastHit& hit) {
  if (query.halfExtents == Vec3{}) return Raycast(world, query, hit);
  Impl& m = *impl_;
  m.Attach(world);
  m.Sync(false);
  m.RefreshBounds();
  float reach = m.Reach(query);
  std::unique_ptr<btBoxShape> box = MakeBox(query.halfExtents);
  btQuaternion rotation = ToBt(query.orientation);
  btTransform from(rotation, ToBt(query.origin));
  btTransform to(rotation, ToBt(query.origin + query.direction * reach));
  SweepQuery result(from.getOrigin(), to.getOrigin(), query);
  m.world.convexSweepTest(box.get(), from, to, result);
  if (!result.hasHit() || result.collider == nullptr) return false;
  hit.point = FromBt(result.m_hitPointWorld);
  hit.normal = Normalized(FromBt(result.m_hitNormalWorld));
  hit.distance = result.m_closestHitFraction * reach;
  hit.collider = result.collider;
  return true;
}

}  // namespace host
