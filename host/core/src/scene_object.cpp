/*
 * Keeps the tree of scene objects: parent links, poses, active state and attached components.
 * Poses are stored relative to the parent, and world values are computed by walking up the parents
 * on each call, so there is no cached world pose to refresh. Active state travels the other way,
 * from an object down to its children. Pose and shape changes are reported to physics by the
 * object that changed. An object without a parent belongs in the engine's root list.
 */
#include "host/scene_object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "host/engine.h"

namespace host {

std::string ShortTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Strip namespaces, but not inside template arguments.
  size_t angle = name.find('<');
  size_t colon = name.rfind("::", angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

// The key is the pointer, not the text. Map nodes stay put as entries are added, so the returned
// reference remains valid and components can keep its address.
const std::string& InternTypeName(const char* mangled) {
  static std::map<const char*, std::string> names;
  auto it = names.find(mangled);
  if (it == names.end()) it = names.emplace(mangled, ShortTypeName(mangled)).first;
  return it->second;
}

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// Only the address of type_name is kept, so the string must outlive the component. The fields are
// filled in before Register, which receives the component ready to use.
void SceneObject::AttachComponent(std::unique_ptr<Component> component,
                                  const std::string& type_name, uint32_t hooks,
                                  Component::Cloner clone,
                                  std::vector<detail::RefSlot> ref_fields) {
  Component& c = *component;
  c.ref_fields_ = std::move(ref_fields);
  c.object_ = this;
  c.type_name_ = &type_name;
  c.clone_ = clone;
  components_.push_back(std::move(component));
  engine_->Register(*this, c, hooks);
}

void SceneObject::SetActiveFlag(bool active) {
  if (active_flag_ == active) return;
  active_flag_ = active;
  RefreshActive(parent_ == nullptr ? true : parent_->active_in_scene_);
}

// Recomputes the effective state from the parent's state and this object's own flag. The recursion
// hands on active_in_scene_ rather than now, since a hook may have changed it meanwhile, and skips
// children that were destroyed or moved elsewhere.
void SceneObject::RefreshActive(bool parent_active) {
  bool now = parent_active && active_flag_ && !destroyed_;
  if (now != active_in_scene_) {
    active_in_scene_ = now;
    engine_->ActiveChanged(*this, now);
  }
  // A hook run by the change may add or move children: walk the children of now by handle.
  std::vector<Handle> children;
  children.reserve(children_.size());
  for (SceneObject* child : children_) children.push_back(child->handle_);
  for (Handle h : children)
    if (SceneObject* child = engine_->objectTable().Get(h); child && child->parent_ == this)
      child->RefreshActive(active_in_scene_);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Leaves the object in no list at all, so the caller must add it to a new parent or to the roots.
void SceneObject::DetachFromParent() {
  auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

// The index counts positions after the object is taken out: with A, B, C, moving A to 1 gives B,
// A, C. Too large an index puts it last.
void SceneObject::SetSiblingIndex(size_t index) {
  auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  this);
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  // A parent from the object's own subtree would close a loop, and every walk up the parents would
  // then run forever.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    engine_->log().Error("SetParent: '" + name_ + "' cannot become a child of its own child '" +
                         parent->name() + "'");
    return;
  }
  // The world pose has to be read before the parent changes, because it is derived from the parent
  // chain.
  Vec3 world_pos = position();
  Quat world_rot = rotation();
  Vec3 world_scale = worldScale();
  // The colliders and bodies below this object now count for its new parents.
  for (SceneObject* o = parent_; o != nullptr; o = o->parent_)
    o->physics_.inSubtree -= physics_.inSubtree;
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : engine_->roots_).push_back(this);
  for (SceneObject* o = parent_; o != nullptr; o = o->parent_)
    o->physics_.inSubtree += physics_.inSubtree;
  // Its colliders may belong to another body now, and its subtree moved.
  PhysicsMoved(kShapeChanged);
  if (keep_world_pose) {
    // Both setters convert through parent_, which is already the new parent here.
    SetPosition(world_pos);
    SetRotation(world_rot);
    Vec3 ps = parent ? parent->worldScale() : Vec3::One();
    // World scale is a product per axis, so dividing undoes it: world 6 under a parent of 2 gives
    // local 3. Where the parent's scale is 0 the world value is kept to avoid dividing by zero.
    local_scale_ = {ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                    ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                    ps.z != 0 ? world_scale.z / ps.z : world_scale.z};
  }
  // Comes last so that hooks run by an active change see the new parent and the final pose.
  RefreshActive(parent ? parent->active_in_scene_ : true);
}

// Follows child names separated by '/', starting below this object. An empty path gives the object
// itself, and among children with equal names the first in sibling order wins.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* child : at->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

// True at any depth below ancestor, but false for the object itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o != nullptr; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::set_layer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (!physics_.bodies.empty()) PhysicsMoved(kBodyChanged);
}

// inSubtree counts the physics parts at or below this object, so moving a branch without any costs
// no notification.
void SceneObject::PhysicsMoved(uint8_t what) {
  if (physics_.inSubtree > 0) engine_->physics().NoteChange(*this, what);
}

void SceneObject::SetLocalPosition(Vec3 p) {
  local_position_ = p;
  PhysicsMoved(kPoseChanged);
}

void SceneObject::SetLocalRotation(Quat q) {
  local_rotation_ = q.Normalized();
  PhysicsMoved(kPoseChanged);
}

void SceneObject::SetLocalEulerAngles(Vec3 degrees) {
  local_rotation_ = Quat::Euler(degrees);
  PhysicsMoved(kPoseChanged);
}

void SceneObject::SetLocalScale(Vec3 s) {
  local_scale_ = s;
  PhysicsMoved(kShapeChanged);
}

void SceneObject::SetPosition(Vec3 world) {
  local_position_ = parent_ ? parent_->PointToLocal(world) : world;
  PhysicsMoved(kPoseChanged);
}

void SceneObject::SetRotation(Quat world) {
  Quat q = world.Normalized();
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // again keeps rounding errors from building up.
  local_rotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q;
  PhysicsMoved(kPoseChanged);
}

Vec3 SceneObject::worldScale() const {
  return parent_ ? host::Scale(parent_->worldScale(), local_scale_) : local_scale_;
}

// Scales, rotates, then translates, and repeats in each parent. With scale 2, no rotation and
// position (10, 0, 0), the local point (1, 0, 0) becomes (12, 0, 0).
Vec3 SceneObject::PointToWorld(Vec3 local) const {
  Vec3 p = local_rotation_ * host::Scale(local_scale_, local) + local_position_;
  return parent_ ? parent_->PointToWorld(p) : p;
}

// Undoes PointToWorld from the outermost parent inwards. An axis with scale 0 has no inverse and
// yields 0.
Vec3 SceneObject::PointToLocal(Vec3 world) const {
  Vec3 p = parent_ ? parent_->PointToLocal(world) : world;
  Vec3 r = local_rotation_.Inverse() * (p - local_position_);
  return {local_scale_.x != 0 ? r.x / local_scale_.x : 0,
          local_scale_.y != 0 ? r.y / local_scale_.y : 0,
          local_scale_.z != 0 ? r.z / local_scale_.z : 0};
}

void SceneObject::LookAt(Vec3 target, Vec3 up) {
  Vec3 to = target - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (Dot(to, to) <= 0) return;
  SetRotation(Quat::LookRotation(to, up));
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  if (Dot(axis, axis) <= 0) return;
  Quat turn = Quat::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  // The turn is in world space, so it multiplies from the left.
  SetRotation(turn * rotation());
}

}  // namespace host
