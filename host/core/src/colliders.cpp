/*
 * Changes collider shapes and notes each change of settings. Mesh data is checked before it is
 * stored, and a height field is first turned into triangles and then takes the same path.
 */
#include "host/colliders.h"

#include <atomic>
#include <stdexcept>

namespace host {
namespace {

// One counter serves all mesh colliders, so no two SetMesh calls draw the same number, even on
// different threads. The first drawn is 1.
uint64_t NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

void CapsuleCollider::set_radius(float radius) { ChangeSetting(radius_, radius); }
void CapsuleCollider::set_height(float height) { ChangeSetting(height_, height); }
void CapsuleCollider::set_direction(int axis) { ChangeSetting(direction_, axis); }

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles) {
  // Both checks come before the members are touched, so a throw leaves the old mesh in place.
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("MeshCollider: index count is not a multiple of 3");
  for (uint32_t i : triangles)
    if (i >= vertices.size()) throw std::invalid_argument("MeshCollider: index without a vertex");
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  revision_ = NextRevision();
  NoteSettingsChanged();
}

void MeshCollider::SetHeightField(const std::vector<float>& heights, int rows, int columns,
                                  float spacing) {
  if (rows < 2 || columns < 2 || heights.size() != static_cast<size_t>(rows) * columns)
    throw std::invalid_argument("MeshCollider: a height field needs rows x columns >= 2 x 2");
  std::vector<Vec3> vertices;
  vertices.reserve(heights.size());
  // Columns run along x and rows along z. With 4 columns, row 1 and column 2 is vertex 6, at x = 2
  // and z = 1 times the spacing.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      vertices.push_back({j * spacing, heights[static_cast<size_t>(i) * columns + j], i * spacing});
  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(rows - 1) * (columns - 1) * 6);
  auto at = [columns](int i, int j) { return static_cast<uint32_t>(i * columns + j); };
  // Each grid cell gives two triangles: 3 x 4 heights have 2 x 3 cells, so 12 triangles and 36
  // indices.
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j + 1 < columns; ++j) {
      // Wound so the faces look up (+y).
      triangles.insert(triangles.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
      triangles.insert(triangles.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
    }
  SetMesh(std::move(vertices), std::move(triangles));
}

}  // namespace host
