/*
 * Copies vectors and quaternions between host and Bullet types component by component, without
 * flipping axes or rescaling.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "host/math.h"

namespace host::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// btQuaternion's constructor takes w last.
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace host::bullet
