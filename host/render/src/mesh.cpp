/*
 * Grows axis-aligned boxes from points and tests them for overlap; an empty box adds nothing and
 * overlaps nothing.
 */
#include "host/render/mesh.h"

#include <algorithm>

namespace host {

void Bounds::Add(Vec3 p) {
  if (empty()) {
    // The first point replaces the unset corners, which would otherwise be merged in.
    min = max = p;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::Add(const Bounds& b) {
  if (b.empty()) return;
  Add(b.min);
  Add(b.max);
}

bool Bounds::Intersects(const Bounds& b) const {
  if (empty() || b.empty()) return false;
  // Touching faces count as overlap.
  return min.x <= b.max.x && b.min.x <= max.x && min.y <= b.max.y && b.min.y <= max.y &&
         min.z <= b.max.z && b.min.z <= max.z;
}

Bounds Mesh::LocalBounds() const {
  Bounds b;
  for (Vec3 p : positions) b.Add(p);
  return b;
}

}  // namespace host
