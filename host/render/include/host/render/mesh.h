#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/colour.h"
#include "host/math.h"

namespace host {

struct Vec2 {
  float x = 0, y = 0;
};

// An axis-aligned box in world or local units; empty until a point is added.
struct Bounds {
  Vec3 min{1, 1, 1};
  Vec3 max{-1, -1, -1};

  bool empty() const { return min.x > max.x; }
  Vec3 centre() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void Add(Vec3 p);
  void Add(const Bounds& b);
  bool Intersects(const Bounds& b) const;
};

// Triangles in local space. Every vertex has a position, a normal, a colour and a texture
// coordinate (normals, colours and texture coordinates may be left empty: the renderer then
// takes +y, white and (0, 0)). Three indices a triangle; its front is the side from which its
// corners run counter-clockwise.
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Colour> colours;
  std::vector<Vec2> texcoords;
  std::vector<uint32_t> indices;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  // The box around every position (recomputed on each call).
  Bounds LocalBounds() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace host
