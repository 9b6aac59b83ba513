#pragma once

#include "host/component.h"
#include "host/math.h"

namespace host {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half edge lengths, never negative
};

// The space a drawn shape takes up, as the host tells it to scripts (a spawn cast sized like
// the car's body, for instance). Stands for the object's visible mesh: a box of `size` around
// `center`, local to the object. A renderer that draws the object keeps these in line with its
// mesh.
class VisualBounds : public Component {
 public:
  Vec3 center;              // local
  Vec3 size = Vec3::One();  // local edge lengths, scaled by the object's scale

  virtual ~VisualBounds() = default;
  // The box as it stands in the world: the smallest axis-aligned box around the turned,
  // scaled local box.
  virtual Bounds worldBounds() const;
};

}  // namespace host
