#pragma once

#include <cstdint>
#include <limits>

#include "host/layers.h"
#include "host/math.h"

namespace host {

class Collider;

// Whether a cast stops at trigger volumes. Ground finding looks through them.
enum class QueryTriggers { kIgnore, kHit };

// A cast without a length limit.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// The first thing a cast met.
struct CastHit {
  Vec3 point;                    // world position of the contact
  Vec3 normal;                   // unit surface normal there, facing the cast
  float distance = 0;            // how far the ray or box travelled to the contact, units
  Collider* collider = nullptr;  // what was hit
};

// A ray or box cast as a physics backend receives it (PhysicsWorld::Raycast and BoxCast fill
// it): `direction` has length 1 and `maxDistance` is above 0, possibly kUnlimited.
struct CastQuery {
  Vec3 origin;
  Vec3 direction;
  float maxDistance = kUnlimited;
  uint32_t layerMask = kAllLayers;
  QueryTriggers triggers = QueryTriggers::kIgnore;
  // A box cast's half edge lengths and rotation; zero extents for a ray.
  Vec3 halfExtents;
  Quat orientation;

  // `collider` can be hit: it takes part in the scene, its object's layer is in the mask and
  // it is solid or triggers were asked for. Wheels are not shapes and are never hit.
  bool Accepts(const Collider& collider) const;
};

}  // namespace host
