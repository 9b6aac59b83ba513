#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "host/physics.h"

namespace host::bullet {

// What a Bullet collision object stands for; its user pointer points at one of these.
struct ObjectInfo {
  RigidBody* body = nullptr;      // the body it moves with; nullptr for static colliders
  SceneObject* object = nullptr;  // whose layer it takes: the collider's, or the body's
  Collider* collider = nullptr;   // a single collider (static colliders and triggers)
  const std::vector<Collider*>* children = nullptr;  // a body's solid colliders by child index
  bool trigger = false;

  // The collider when the object stands for exactly one, whatever part of it is hit; or nullptr.
  Collider* Single() const {
    if (collider != nullptr) return collider;
    return children != nullptr && children->size() == 1 ? children->front() : nullptr;
  }

  // The collider behind a contact or cast result; `child` is the compound child index Bullet
  // reports for a body's shape.
  Collider* ColliderAt(int child) const {
    if (collider != nullptr) return collider;
    if (children == nullptr || children->empty()) return nullptr;
    if (child < 0 || static_cast<size_t>(child) >= children->size()) return children->front();
    return (*children)[child];
  }
};

inline const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// A ray against a box object, exactly: Bullet's convex ray tests lose precision on boxes of
// hundreds of units (a ground plane), which shakes wheels standing on them. Gives the fraction
// of the way from `from` to `to` and the face normal; a ray that starts inside misses.
inline bool RayBox(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btScalar& fraction, btVector3& normal) {
  const auto* box = static_cast<const btBoxShape*>(object.getCollisionShape());
  btVector3 half = box->getHalfExtentsWithMargin();
  const btTransform& t = object.getWorldTransform();
  btVector3 o = t.invXform(from);
  btVector3 d = t.getBasis().transpose() * (to - from);
  btScalar t_in = -BT_LARGE_FLOAT, t_out = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (btFabs(o[i]) > half[i]) return false;
      continue;
    }
    btScalar a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
    btScalar s = d[i] > 0 ? -1 : 1;
    if (a > b) std::swap(a, b);
    if (a > t_in) {
      t_in = a;
      axis = i;
      sign = s;
    }
    t_out = std::min(t_out, b);
  }
  if (axis < 0 || t_in > t_out || t_in < 0 || t_in > 1) return false;
  fraction = t_in;
  btVector3 local(0, 0, 0);
  local[axis] = sign;
  normal = t.getBasis() * local;
  return true;
}

// Wraps a closest-hit ray callback: boxes that stand alone are hit exactly by RayBox, the rest
// goes through Bullet. `Accept(object, child)` returns the collider a hit may count for.
template <class Base, class Accept>
bool ExactBoxes(Base& cb, const btBroadphaseProxy* proxy, Accept accept, Collider*& hit_collider) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
  btScalar fraction;
  btVector3 normal;
  if (!RayBox(*object, cb.m_rayFromWorld, cb.m_rayToWorld, fraction, normal)) return false;
  if (fraction >= cb.m_closestHitFraction) return false;
  Collider* c = accept(object, -1);
  if (c == nullptr) return false;
  cb.m_closestHitFraction = fraction;
  cb.m_collisionObject = object;
  cb.m_hitNormalWorld = normal;
  cb.m_hitPointWorld.setInterpolate3(cb.m_rayFromWorld, cb.m_rayToWorld, fraction);
  hit_collider = c;
  return false;
}

}  // namespace host::bullet
