#pragma once

#include <cstdint>
#include <vector>

#include "host/math.h"
#include "host/physics.h"

namespace host {

// A cylinder with half-sphere ends. Simulated by the Bullet backend; the kinematic backend
// knows only boxes and spheres.
class CapsuleCollider : public Collider {
 public:
  // Local; scaled by the larger scale component across the axis. 0.5 by default.
  float radius() const { return radius_; }
  void set_radius(float radius);
  // Local length end to end, caps included; scaled along the axis. 2 by default.
  float height() const { return height_; }
  void set_height(float height);
  // The axis it lies along: 0 x, 1 y (the default), 2 z.
  int direction() const { return direction_; }
  void set_direction(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle mesh for ground and terrain. Static only: on a rigidbody it is not simulated.
class MeshCollider : public Collider {
 public:
  // Replaces the mesh: vertices in local units, three vertex indices per triangle. Throws
  // std::invalid_argument when the index count is not a multiple of 3 or an index has no vertex.
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles);
  // A height field as a mesh: `heights` holds rows x columns samples (row-major, row i at
  // z = i * spacing, column j at x = j * spacing); needs at least 2 x 2 samples. Either is
  // taken in by a simulating backend at the next physics step.
  void SetHeightField(const std::vector<float>& heights, int rows, int columns, float spacing);

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  // Changes with every new mesh, so a backend knows when to rebuild its copy.
  uint64_t revision() const { return revision_; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> triangles_;
  uint64_t revision_ = 0;
};

}  // namespace host
