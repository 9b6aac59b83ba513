/*
 * Finds the world-aligned box around a local box that its object scales and rotates.
 */
#include "host/bounds.h"

#include <cmath>

#include "host/scene_object.h"

namespace host {

Bounds VisualBounds::worldBounds() const {
  const SceneObject& o = object();
  Vec3 scale = o.worldScale();
  Vec3 half = Scale(size, {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) * 0.5f;
  half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
  Quat r = o.rotation();
  Vec3 axes[3] = {r * Vec3::Right(), r * Vec3::Up(), r * Vec3::Forward()};
  // Each extent adds up what the three rotated half axes reach along that world axis. Half sizes
  // (3, 2, 1) turned 90 degrees about y give (1, 2, 3).
  Vec3 extents{
      std::abs(axes[0].x) * half.x + std::abs(axes[1].x) * half.y + std::abs(axes[2].x) * half.z,
      std::abs(axes[0].y) * half.x + std::abs(axes[1].y) * half.y + std::abs(axes[2].y) * half.z,
      std::abs(axes[0].z) * half.x + std::abs(axes[1].z) * half.y + std::abs(axes[2].z) * half.z};
  return {o.PointToWorld(center), extents};
}

}  // namespace host
