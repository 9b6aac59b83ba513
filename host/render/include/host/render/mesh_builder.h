#pragma once

#include <functional>
#include <vector>

#include "host/colour.h"
#include "host/math.h"
#include "host/render/mesh.h"

namespace host {

// Builds flat-shaded low-poly meshes: each face keeps its own normal and colour. Parts are
// added through a placement (position, rotation, scale) so that one mesh can hold a whole
// model (a car body, a room) and costs one draw.
class MeshBuilder {
 public:
  // Where the parts added from now on go, in the mesh's space.
  void Place(Vec3 position, Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One());
  // The colour of the parts added from now on.
  void Paint(Colour colour) { colour_ = colour; }

  // One triangle whose front faces `outward` (the corners' order is fixed to match).
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  // The same with a normal of its own at each corner, so that the light runs smoothly across
  // from one triangle to the next (rolling ground).
  void SmoothTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec3 na, Vec3 nb, Vec3 nc);
  // A flat quad a-b-c-d (in order round its edge) facing `outward`; the texture coordinates
  // (optional) are those of a, b, c and d.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, const Vec2 (&uv)[4]);
  // Another mesh, placed and with its own colours tinted by the current colour.
  void Append(const Mesh& mesh);

  // Shapes, centred on the placement's origin unless said otherwise.
  // A box of edge lengths `size`.
  void Box(Vec3 size);
  // A box whose edges and corners are cut off by `bevel` units (a low-poly rounded box).
  void RoundedBox(Vec3 size, float bevel);
  // An upright cylinder (axis y) of `radius` and `height`, with caps; its middle on the origin.
  void Cylinder(float radius, float height, int segments);
  // A cone or truncated cone, axis y, from `bottom_radius` at y = 0 to `top_radius` at `height`.
  void Cone(float bottom_radius, float top_radius, float height, int segments);
  // A wheel rolling along z, axle along x: a tyre of `radius` and `width` and a rim of
  // `rim_radius` in `rim` colour with `spokes` spokes on the outer face (+x); `outer_side`
  // -1 puts the rim face on -x (the left wheels).
  void Wheel(float radius, float width, float rim_radius, Colour tyre, Colour rim, int spokes,
             int segments, float outer_side = 1);
  void Sphere(float radius, int rings, int segments);
  // A flat grid in the xz plane, `size` units (x, z) in `cells_x` x `cells_z` cells, facing up;
  // `colour_at` (optional) colours each cell by its centre.
  void PlaneGrid(Vec2 size, int cells_x, int cells_z,
                 const std::function<Colour(float x, float z)>& colour_at = nullptr);
  // Ground from a height function over [origin, origin + size] (xz), one flat triangle pair a
  // cell; `colour_at` colours each triangle by its centre and slope (0 flat, 1 wall).
  void HeightField(Vec2 origin, Vec2 size, int cells_x, int cells_z,
                   const std::function<float(float x, float z)>& height,
                   const std::function<Colour(Vec3 centre, float slope)>& colour_at);
  // A flat strip of `width` along a polyline (its points' heights kept), facing up, lifted by
  // `lift`; the ends are cut square to each segment's neighbours.
  void Ribbon(const std::vector<Vec3>& points, float width, float lift = 0);
  // An arch in the xy plane, standing on y = 0: two posts `width` apart (outer), the arc on
  // top reaching `height`; beams `thickness` square; `segments` pieces in the arc.
  void Arch(float width, float height, float thickness, int segments);
  // A ring in the xz plane (a torus with a square-ish section): `radius` to the tube's centre.
  void Ring(float radius, float tube, int segments, int sides);

  bool empty() const { return mesh_.positions.empty(); }
  // The mesh so far; the builder is left empty.
  Mesh Build();
  MeshPtr BuildShared();

 private:
  Vec3 P(Vec3 local) const;
  Vec3 N(Vec3 local) const;
  void Emit(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ta = {}, Vec2 tb = {}, Vec2 tc = {});
  void BoxAt(Vec3 centre, Vec3 size);

  Mesh mesh_;
  Colour colour_ = Colour::White();
  Vec3 position_;
  Quat rotation_;
  Vec3 scale_ = Vec3::One();
};

// One-shape meshes in one colour.
MeshPtr BoxMesh(Vec3 size, Colour colour = Colour::White());

}  // namespace host
