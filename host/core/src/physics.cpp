/*
 * Holds the collision world between scene components and a physics backend. Colliders and bodies
 * enter themselves when attached and leave when detached; their setters and pushes reach
 * NoteChange, which lists each changed object once until TakeNoted hands the marks out. Step lets
 * the backend collect touching pairs, filters them, compares them with the pairs of the step
 * before in touching_, and sends hooks for those that are new. Casts check and normalise their
 * input before the backend sees it.
 */
#include "host/physics.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/scene_object.h"
#include "host/sorted_lookup.h"

namespace host {

void RigidBody::OnAttached() { engine().physics().Add(*this); }
void RigidBody::OnDetached() { engine().physics().Remove(*this); }
void RigidBody::OnActiveChanged() { engine().physics().NoteChange(object(), kComponentsChanged); }
void Collider::OnAttached() { engine().physics().Add(*this); }
void Collider::OnDetached() { engine().physics().Remove(*this); }
void Collider::OnActiveChanged() { engine().physics().NoteChange(object(), kComponentsChanged); }

void Collider::NoteSettingsChanged() {
  if (attached()) engine().physics().NoteChange(object(), kSettingsChanged);
}

void Collider::set_enabled(bool on) { ChangeSetting(enabled_, on); }
void Collider::set_isTrigger(bool trigger) { ChangeSetting(is_trigger_, trigger); }
void Collider::set_center(Vec3 offset) { ChangeSetting(center_, offset); }
void BoxCollider::set_size(Vec3 edges) { ChangeSetting(size_, edges); }
void SphereCollider::set_radius(float radius) { ChangeSetting(radius_, radius); }

// An equal offset returns early, so setting the same value again marks nothing as changed.
void RigidBody::set_centerOfMass(Vec3 offset) {
  if (!SetIfDifferent(center_of_mass_, offset)) return;
  if (attached()) engine().physics().NoteChange(object(), kSettingsChanged);
}

void RigidBody::NoteChanged() {
  if (attached()) engine().physics().NoteChange(object(), kBodyChanged);
}

// Pushes add up per mode until TakePendingMotion. The change is noted with the first one only:
// pending_.any stays true from then on, and later pushes join the same batch.
void RigidBody::AddForce(Vec3 force, PushKind mode) {
  pending_.force[static_cast<int>(mode)] += force;
  if (!pending_.any) NoteChanged();
  pending_.any = pending_.pushed = true;
}

void RigidBody::AddTorque(Vec3 torque, PushKind mode) {
  pending_.torque[static_cast<int>(mode)] += torque;
  if (!pending_.any) NoteChanged();
  pending_.any = pending_.pushed = true;
}

// Clears the velocities at once but leaves pushes already pending in place. The request is -1 for
// sleep and 1 for wake, and the later call overwrites the earlier.
void RigidBody::Sleep() {
  velocity_ = {};
  angular_velocity_ = {};
  pending_.sleepRequest = -1;
  pending_.any = true;
  NoteChanged();
}

void RigidBody::WakeUp() {
  pending_.sleepRequest = 1;
  if (!pending_.any) NoteChanged();
  pending_.any = true;
}

// Copies and clears in one go, so each push is handed out once and the next one notes a change
// again.
RigidBody::PendingMotion RigidBody::TakePendingMotion() {
  PendingMotion taken = pending_;
  pending_ = {};
  return taken;
}

// The nearest object upwards with a body decides, starting at the collider's own; with several
// bodies there, the one attached first counts. Null means the collider is static.
RigidBody* Collider::body() const {
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent())
    if (!o->physics().bodies.empty()) return o->physics().bodies.front();
  return nullptr;
}

bool Collider::takesPart() const { return enabled_ && object().activeInScene(); }

PhysicsWorld::PhysicsWorld(Engine& engine, std::unique_ptr<PhysicsBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
  // Each layer starts out colliding with all layers; IgnoreLayerPair takes bits away.
  for (uint32_t& m : layer_masks_) m = kAllLayers;
  // Asked once. For a backend that does not follow changes, NoteChange does nothing and TakeNoted
  // has nothing to give.
  follow_changes_ = backend_->FollowsChanges();
}

PhysicsWorld::~PhysicsWorld() = default;

// Keeps inSubtree as the number of colliders and bodies on an object and below it, so one attached
// three levels down adds 1 to itself and to each ancestor.
void PhysicsWorld::Count(SceneObject& object, int delta) {
  for (SceneObject* o = &object; o != nullptr; o = o->parent_) o->physics_.inSubtree += delta;
}

void PhysicsWorld::Add(Collider& c) {
  colliders_.push_back(&c);
  // Colliders and bodies draw from the same counter, so the numbers also order one kind against
  // the other.
  c.physicsSlot().order = next_order_++;
  SceneObject& o = c.object();
  o.physics_.colliders.push_back(&c);
  Count(o, 1);
  NoteChange(o, kComponentsChanged);
  backend_->OnColliderAdded(c);
}

void PhysicsWorld::Remove(Collider& c) {
  // The backend hears of the removal first, while the collider is still in the world's and the
  // object's lists; Add goes the other way round.
  backend_->OnColliderRemoved(c);
  std::erase(colliders_, &c);
  SceneObject& o = c.object();
  std::erase(o.physics_.colliders, &c);
  Count(o, -1);
}

void PhysicsWorld::Add(RigidBody& b) {
  bodies_.push_back(&b);
  b.physicsSlot().order = next_order_++;
  SceneObject& o = b.object();
  o.physics_.bodies.push_back(&b);
  Count(o, 1);
  // The colliders below it may be its own now.
  NoteChange(o, kShapeChanged);
  backend_->OnBodyAdded(b);
}

void PhysicsWorld::Remove(RigidBody& b) {
  backend_->OnBodyRemoved(b);
  std::erase(bodies_, &b);
  SceneObject& o = b.object();
  std::erase(o.physics_.bodies, &b);
  Count(o, -1);
  // Colliders below lose this body and may now belong to one higher up, or to none.
  NoteChange(o, kShapeChanged);
}

void PhysicsWorld::NoteChange(SceneObject& object, uint8_t what) {
  if (!follow_changes_) return;
  // An object is listed only when its marks go from none to some, so ten changes still make one
  // entry.
  if (object.physics_.changes == 0) changed_.push_back(object.handle());
  object.physics_.changes |= what;
}

// Writes a simulated world pose straight into the object's local fields and notes no change. The
// point is where the offset lies in the world, not the object's origin.
void PhysicsWorld::PlaceSimulated(SceneObject& object, Quat rotation, Vec3 point, Vec3 offset) {
  const SceneObject* parent = object.parent_;
  Quat q = rotation.Normalized();
  object.local_rotation_ = parent ? (parent->rotation().Inverse() * q).Normalized() : q;
  // The rotation is stored first because the offset is turned by object.rotation(). Unrotated, a
  // point at height 5 with an offset of 1 upwards puts the origin at height 4.
  if (!(offset == Vec3{})) point -= object.rotation() * offset;
  object.local_position_ = parent ? parent->PointToLocal(point) : point;
}

// Hands out only the marks in bits and clears those. An object marked with A and B, asked for A,
// is given out with A and stays listed with B.
void PhysicsWorld::TakeNoted(std::vector<ObjectChange>& out, uint8_t bits) {
  const ObjectTable& objects = engine_.objectTable();
  size_t kept = 0;
  for (Handle h : changed_) {
    SceneObject* o = objects.Get(h);
    // Gone, forgotten, or listed again after it was forgotten and noted anew.
    if (o == nullptr || o->physics_.changes == 0) continue;
    if (uint8_t taken = o->physics_.changes & bits) out.push_back({o, taken});
    o->physics_.changes &= static_cast<uint8_t>(~bits);
    // Compacts the list while reading it; kept never passes the entry being read, so no unread
    // handle is overwritten.
    if (o->physics_.changes != 0) changed_[kept++] = h;  // the rest waits for a later call
  }
  changed_.resize(kept);
}

namespace {

// Generation in the high half, index in the low half: generation 2 and index 5 make 0x200000005. A
// reused index with a new generation is therefore a different key.
uint64_t Key(const Collider& c) {
  Handle h = c.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

// The body's linear velocity only, without its spin; a static collider counts as still.
Vec3 PointVelocity(const Collider& c) {
  const RigidBody* body = c.body();
  return body ? body->velocity() : Vec3{};
}

}  // namespace

// Reports the beginning of contacts, not their duration: a pair touching for many steps sends its
// hooks in the first of them.
void PhysicsWorld::Step(float dt) {
  scratch_.clear();
  backend_->Step(*this, dt, scratch_);
  // Nothing touches now and nothing did: no contact began (a car alone on its wheels).
  if (scratch_.empty() && touching_.empty()) return;

  now_.clear();
  std::vector<Began> began;
  began.swap(began_);
  SortedLookup before(touching_);
  for (const ColliderPair& p : scratch_) {
    // A pair skipped here is missing from touching_ as well, so if it takes part again while still
    // touching, it counts as a new contact.
    if (!p.a->takesPart() || !p.b->takesPart()) continue;
    RigidBody* ra = p.a->body();
    RigidBody* rb = p.b->body();
    if (ra == rb) continue;  // both static, or parts of one body
    if (LayerPairIgnored(p.a->object().layer(), p.b->object().layer())) continue;
    uint64_t ka = Key(*p.a), kb = Key(*p.b);
    // The smaller key goes first, so the pair (7, 3) and the pair (3, 7) are the same contact.
    auto key = ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
    now_.push_back(key);
    // The backend may list one pair several times in a step; the search through began keeps it to
    // one delivery.
    if (!before.Contains(key) &&
        std::none_of(began.begin(), began.end(), [&](const Began& b) { return b.key == key; }))
      began.push_back({p, key});
  }
  // A backend that gives its pairs in order (Bullet's does) leaves nothing to sort.
  if (!std::is_sorted(now_.begin(), now_.end())) std::sort(now_.begin(), now_.end());
  now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
  // Only now does touching_ change, as the loop above needed the pairs of the last step. It stays
  // sorted and without duplicates for the next lookup.
  touching_.swap(now_);

  // Deliver to the collider's object and, when it differs, to the object of its body.
  const ComponentTable& table = engine_.componentTable();
  for (const Began& entry : began) {
    const ColliderPair& p = entry.pair;
    Handle ha = p.a->handle(), hb = p.b->handle();
    bool trigger = p.a->isTrigger() || p.b->isTrigger();
    for (int side = 0; side < 2; ++side) {
      // Both sides hear of a contact that began, even when the first side's hook deactivated
      // one of them; a behaviour on an object that is inactive by now hears nothing.
      auto* self = static_cast<Collider*>(table.Get(side == 0 ? ha : hb));
      auto* other = static_cast<Collider*>(table.Get(side == 0 ? hb : ha));
      // Both colliders are looked up again for each side, since a hook may have removed one; the
      // contact then ends without its remaining side.
      if (self == nullptr || other == nullptr) break;
      std::vector<SceneObject*> targets{&self->object()};
      if (RigidBody* body = self->body(); body && &body->object() != targets[0])
        targets.push_back(&body->object());
      for (SceneObject* target : targets) {
        // Velocity of the other as seen from self: a car at 10 against a wall gets -10 along its
        // path, and the wall's side gets +10.
        const Contact contact{other->object(), *other,
                              PointVelocity(*other) - PointVelocity(*self)};
        if (trigger)
          engine_.SendToBehaviours(*target, kHookTriggerEntry, "onTriggerEntry",
                                   [&contact](Behaviour& b) { b.onTriggerEntry(contact); });
        else
          engine_.SendToBehaviours(*target, kHookCollision, "onCollision",
                                   [&contact](Behaviour& b) { b.onCollision(contact); });
      }
    }
  }
  began.clear();
  if (began_.empty()) began_.swap(began);  // its room serves the next step
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, CastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
  Vec3 dir = Normalized(direction);
  // A zero direction has no ray, and the negated comparison also turns away a NaN distance. The
  // hit is left untouched in both cases.
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  CastQuery query{origin, dir, maxDistance, layerMask, triggers, {}, Quat::Identity()};
  return backend_->Raycast(*this, query, hit);
}

bool PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, CastHit& hit,
                           Quat orientation, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  Vec3 dir = Normalized(direction);
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  // Negative half extents describe the same box, so -2 becomes 2.
  Vec3 half{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
  CastQuery query{center, dir, maxDistance, layerMask, triggers, half, orientation.Normalized()};
  return backend_->BoxCast(*this, query, hit);
}

void PhysicsWorld::IgnoreLayerPair(int layer1, int layer2, bool ignore) {
  // Comes before the masks are indexed: a layer without a bit ends the call here.
  if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) return;
  // Wheels stand on the layers their body collides with.
  for (RigidBody* b : bodies_) NoteChange(b->object(), kBodyChanged);
  // Both masks change together so that the order of the layers never matters: ignoring 3 and 5
  // takes 5 out of the mask of 3 and 3 out of the mask of 5.
  if (ignore) {
    layer_masks_[layer1] &= ~LayerBit(layer2);
    layer_masks_[layer2] &= ~LayerBit(layer1);
  } else {
    layer_masks_[layer1] |= LayerBit(layer2);
    layer_masks_[layer2] |= LayerBit(layer1);
  }
}

}  // namespace host
