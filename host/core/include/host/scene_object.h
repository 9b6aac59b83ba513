#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"

namespace host {

class Engine;
class Collider;
class RigidBody;

// What the physics world keeps on an object, so that a physics backend can follow the changes
// of poses, colliders and bodies instead of looking at every collider each step.
// The counts first: every move of the object reads them (SceneObject keeps them on its first
// cache line).
struct ObjectPhysics {
  int inSubtree = 0;    // colliders and bodies on this object and all its descendants
  uint8_t changes = 0;  // PhysicsChange bits the backend has not taken yet
  std::vector<Collider*> colliders;  // on this object, in the order they joined
  std::vector<RigidBody*> bodies;
};

// An object of the current scene: name, tag, layer, its own active flag, a parent and ordered
// children, a transform and its components.
// Objects start on a cache line of their own, which holds what walks over many objects read:
// the parent, the local pose, the layer, the active flags and the physics counts.
class alignas(64) SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Engine& engine() const { return *engine_; }
  Handle handle() const { return handle_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  // Physics layer, 0 to 31 (see layers.h).
  int layer() const { return layer_; }
  // A body on the object takes the change in at the next physics step (its wheels stand on
  // the layers it collides with).
  void set_layer(int layer);

  // The object's own flag.
  bool activeFlag() const { return active_flag_; }
  // True when the object and all its parents are active.
  bool activeInScene() const { return active_in_scene_; }
  // Takes effect at once: an object made inactive gets no further calls from this moment.
  void SetActiveFlag(bool active);
  // Marked for removal at the end of the frame (see Engine::Destroy).
  bool destroyed() const { return destroyed_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  // Re-parents; with `keep_world_pose` the object stays where it is in the world.
  // nullptr makes it a root object of the scene.
  void SetParent(SceneObject* parent, bool keep_world_pose = true);
  size_t childCount() const { return children_.size(); }
  SceneObject& GetChild(size_t index) const { return *children_.at(index); }
  // Moves the object to place `index` among its siblings (past the end: the last place); the
  // interface draws later siblings on top.
  void SetSiblingIndex(size_t index);
  const std::vector<SceneObject*>& children() const { return children_; }
  // A descendant by path of names ("CamRig/CamPosition"), or nullptr.
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;
  // Names from the root down, as error lines show the object: "Canvas/Garage".
  std::string path() const;

  // Transform. Positions in units, angles in degrees (z, then x, then y).
  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s);

  // A root object's (a car's, a crate's) world pose is its own, read without a call.
  Vec3 position() const {
    return parent_ ? parent_->PointToWorld(local_position_) : local_position_;
  }
  void SetPosition(Vec3 world);
  Quat rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 worldScale() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  // Local point to world, and back.
  Vec3 PointToWorld(Vec3 local) const;
  Vec3 PointToLocal(Vec3 world) const;
  Vec3 DirectionToWorld(Vec3 local) const { return rotation() * local; }
  // Turns the object so that its forward points at the world point `target`, its up leaning
  // towards `up`. A target at the object's own position leaves it as it is.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());
  // Turns the object by `degrees` about the world axis `axis` through the world point `point`:
  // both its position and its rotation turn (an orbit around the point).
  void RotateAround(Vec3 point, Vec3 axis, float degrees);

  // Components.
  template <class T, class... Args>
  T& Add(Args&&... args);
  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  // First T on this object or a descendant in hierarchy order (depth first, children in
  // order); inactive objects only with `include_inactive`.
  template <class T>
  T* FindInSubtree(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindAllInSubtree(bool include_inactive = false) const;
  // First T on this object or a parent.
  template <class T>
  T* FindInParents() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The colliders and bodies on this object and the changes physics has yet to take.
  const ObjectPhysics& physics() const { return physics_; }

 private:
  friend class Engine;
  friend class PhysicsWorld;
  SceneObject(Engine& engine, std::string name);
  void AttachComponent(std::unique_ptr<Component> component, const std::string& type_name,
                       uint32_t hooks, Component::Cloner clone,
                       std::vector<detail::RefSlot> ref_fields);
  void RefreshActive(bool parent_active);
  void DetachFromParent();
  // Tells physics that this object's transform changed (PhysicsChange bits), when colliders or
  // bodies sit on it or below it; objects without any cost nothing.
  void PhysicsMoved(uint8_t what);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const;

  SceneObject* parent_ = nullptr;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::One();
  int layer_ = 0;
  bool active_flag_ = true;
  bool active_in_scene_ = false;
  bool destroyed_ = false;
  ObjectPhysics physics_;  // its counts end the first line
  Engine* engine_;
  Handle handle_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<SceneObject*> children_;
  std::string name_;
  std::string tag_ = "Untagged";
};

// Type name as the log shows it, without namespaces.
std::string ShortTypeName(const char* mangled);
const std::string& InternTypeName(const char* mangled);

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added");
  std::vector<detail::RefSlot> refs;
  auto component = detail::ConstructNotingRefs<T>(
      refs, [&](void* at) { return new (at) T(std::forward<Args>(args)...); });
  T& ref = *component;
  uint32_t hooks = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) hooks = detail::HooksOf<T>();
  Component::Cloner clone = nullptr;
  if constexpr (std::is_copy_constructible_v<T>)
    clone = [](const Component& c,
               std::vector<detail::RefSlot>& slots) -> std::unique_ptr<Component> {
      return detail::ConstructNotingRefs<T>(
          slots, [&](void* at) { return new (at) T(static_cast<const T&>(c)); });
    };
  AttachComponent(std::move(component), InternTypeName(typeid(T).name()), hooks, clone,
                  std::move(refs));
  return ref;
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool include_inactive,
                                    bool first_only) const {
  if (!include_inactive && !active_in_scene_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (first_only) return;
    }
  }
  for (const SceneObject* child : children_) {
    child->CollectInChildren(out, include_inactive, first_only);
    if (first_only && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::FindInSubtree(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::FindAllInSubtree(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, false);
  return out;
}

template <class T>
T* SceneObject::FindInParents() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_)
    if (auto* t = o->Get<T>()) return t;
  return nullptr;
}

}  // namespace host
