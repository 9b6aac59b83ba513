/*
 * Turns simple shapes into a triangle list with per-vertex normals, colours and texture
 * coordinates. Shapes work out corners in local space and pass them through Triangle or Quad to
 * Emit, which applies the current placement, drops degenerate triangles, fixes the winding and
 * appends to mesh_; SmoothTriangle and Append write there directly. Placement and colour are state
 * that applies to whatever is added next, so they must be set first. Build hands over the
 * collected mesh and leaves the builder ready for another.
 */
#include "host/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr float kTau = 6.28318530718f;

// a, b and c must be 0, 1 and 2 in some order; a repeated axis would leave an element of v unset.
Vec3 Axes(int a, float va, int b, float vb, int c, float vc) {
  float v[3];
  v[a] = va;
  v[b] = vb;
  v[c] = vc;
  return {v[0], v[1], v[2]};
}

float Get(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

void MeshBuilder::Place(Vec3 position, Quat rotation, Vec3 scale) {
  position_ = position;
  rotation_ = rotation;
  scale_ = scale;
}

Vec3 MeshBuilder::P(Vec3 local) const { return position_ + rotation_ * Scale(scale_, local); }

Vec3 MeshBuilder::N(Vec3 local) const {
  // Dividing by the scale keeps normals perpendicular to a stretched surface: with scale (2, 1,
  // 1), a slope facing (1, 1, 0) comes out facing (0.5, 1, 0) before rotation and normalising. No
  // scale component may be zero.
  return Normalized(rotation_ * Vec3{local.x / scale_.x, local.y / scale_.y, local.z / scale_.z});
}

// Corners in local space; the front is the side they run counter-clockwise from. The host's
// axes are left-handed, so that side is along -(b - a) x (c - a).
void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ta, Vec2 tb, Vec2 tc) {
  Vec3 wa = P(a), wb = P(b), wc = P(c);
  Vec3 n = -Cross(wb - wa, wc - wa);
  if (Length(n) < 1e-12f) return;  // degenerate: nothing to see
  // The caller's corner order does not matter, because outward picks the front. This also covers a
  // mirroring scale, which reverses the winding. Texture coordinates move with their corners.
  if (Dot(n, N(outward)) < 0) {
    std::swap(wb, wc);
    std::swap(tb, tc);
    n = -n;
  }
  n = Normalized(n);
  // Each triangle gets three vertices of its own, so flat normals and colours stop at its edges,
  // and the arrays grow in step.
  for (auto [p, t] : {std::pair{wa, ta}, std::pair{wb, tb}, std::pair{wc, tc}}) {
    mesh_.indices.push_back(static_cast<uint32_t>(mesh_.positions.size()));
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colours.push_back(colour_);
    mesh_.texcoords.push_back(t);
  }
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) { Emit(a, b, c, outward); }

void MeshBuilder::SmoothTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec3 na, Vec3 nb,
                                 Vec3 nc) {
  Vec3 wa = P(a), wb = P(b), wc = P(c);
  Vec3 n = -Cross(wb - wa, wc - wa);
  if (Length(n) < 1e-12f) return;
  // The winding follows the true face, while the shading normals come from the caller and are
  // swapped along with their corners.
  if (Dot(n, N(outward)) < 0) {
    std::swap(wb, wc);
    std::swap(nb, nc);
  }
  for (auto [p, normal] : {std::pair{wa, na}, std::pair{wb, nb}, std::pair{wc, nc}}) {
    mesh_.indices.push_back(static_cast<uint32_t>(mesh_.positions.size()));
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(Normalized(N(normal)));
    mesh_.colours.push_back(colour_);
    mesh_.texcoords.push_back({});
  }
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  Emit(a, b, c, outward);
  Emit(a, c, d, outward);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, const Vec2 (&uv)[4]) {
  Emit(a, b, c, outward, uv[0], uv[1], uv[2]);
  Emit(a, c, d, outward, uv[0], uv[2], uv[3]);
}

void MeshBuilder::Append(const Mesh& mesh) {
  // Stops at the last whole triangle: 7 indices give two triangles and the seventh is ignored.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      uint32_t i = mesh.indices[t + k];
      mesh_.indices.push_back(static_cast<uint32_t>(mesh_.positions.size()));
      mesh_.positions.push_back(P(mesh.positions[i]));
      // Missing normals, colours and texture coordinates get defaults so the arrays stay in step;
      // a position must exist for every index.
      mesh_.normals.push_back(i < mesh.normals.size() ? N(mesh.normals[i]) : N(Vec3::Up()));
      Colour c = i < mesh.colours.size() ? mesh.colours[i] : Colour::White();
      mesh_.colours.push_back(c * colour_);
      mesh_.texcoords.push_back(i < mesh.texcoords.size() ? mesh.texcoords[i] : Vec2{});
    }
  }
}

void MeshBuilder::BoxAt(Vec3 centre, Vec3 size) {
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      float hu = Get(h, u), hv = Get(h, v), ha = Get(h, axis) * s;
      Vec3 corner[4] = {Axes(axis, ha, u, -hu, v, -hv), Axes(axis, ha, u, hu, v, -hv),
                        Axes(axis, ha, u, hu, v, hv), Axes(axis, ha, u, -hu, v, hv)};
      Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      Quad(centre + corner[0], centre + corner[1], centre + corner[2], centre + corner[3],
           Axes(axis, s, u, 0, v, 0), uv);
    }
  }
}

void MeshBuilder::Box(Vec3 size) { BoxAt({}, size); }

void MeshBuilder::RoundedBox(Vec3 size, float bevel) {
  Vec3 h = size * 0.5f;
  // The limit stays below the smallest half extent, so that each face keeps some area: a 2 x 2 x 1
  // box allows a bevel of at most 0.45.
  float b = std::clamp(bevel, 0.0f, 0.9f * std::min({h.x, h.y, h.z}));
  if (b <= 0) return Box(size);
  Vec3 in = h - Vec3{b, b, b};
  // The six faces, shrunk by the bevel.
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      float hu = Get(in, u), hv = Get(in, v), ha = Get(h, axis) * s;
      Quad(Axes(axis, ha, u, -hu, v, -hv), Axes(axis, ha, u, hu, v, -hv),
           Axes(axis, ha, u, hu, v, hv), Axes(axis, ha, u, -hu, v, hv), Axes(axis, s, u, 0, v, 0));
    }
  }
  // The twelve edges: a slanted strip between two faces.
  for (int a1 = 0; a1 < 3; ++a1) {
    // a1 and a2 are the axes of the two faces that meet, and the edge runs along a3. Three pairs
    // with four sign choices make twelve.
    int a2 = (a1 + 1) % 3, a3 = (a1 + 2) % 3;
    for (float s1 : {-1.0f, 1.0f})
      for (float s2 : {-1.0f, 1.0f}) {
        float t = Get(in, a3);
        Vec3 p1a = Axes(a1, s1 * Get(h, a1), a2, s2 * Get(in, a2), a3, -t);
        Vec3 p1b = Axes(a1, s1 * Get(h, a1), a2, s2 * Get(in, a2), a3, t);
        Vec3 p2b = Axes(a1, s1 * Get(in, a1), a2, s2 * Get(h, a2), a3, t);
        Vec3 p2a = Axes(a1, s1 * Get(in, a1), a2, s2 * Get(h, a2), a3, -t);
        Quad(p1a, p1b, p2b, p2a, Axes(a1, s1, a2, s2, a3, 0));
      }
  }
  // The eight corners.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        Triangle({sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z},
                 {sx * in.x, sy * in.y, sz * h.z}, {sx, sy, sz});
}

// Stands on y = 0 and rises to height, with flat-shaded sides. A zero radius at either end makes a
// point there and leaves out that cap.
void MeshBuilder::Cone(float bottom_radius, float top_radius, float height, int segments) {
  segments = std::max(segments, 3);
  auto at = [&](int i, float r, float y) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{r * std::sin(a), y, r * std::cos(a)};
  };
  for (int i = 0; i < segments; ++i) {
    float mid = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    Vec3 out{std::sin(mid), 0, std::cos(mid)};
    Vec3 a = at(i, bottom_radius, 0), b = at(i + 1, bottom_radius, 0);
    Vec3 c = at(i + 1, top_radius, height), d = at(i, top_radius, height);
    if (top_radius > 0)
      Quad(a, b, c, d, out);
    else
      Triangle(a, b, d, out);
    if (bottom_radius > 0) Triangle({0, 0, 0}, b, a, {0, -1, 0});
    if (top_radius > 0) Triangle({0, height, 0}, d, c, {0, 1, 0});
  }
}

void MeshBuilder::Cylinder(float radius, float height, int segments) {
  Vec3 keep = position_;
  // P must run before position_ changes. It carries the half-height drop through scale and
  // rotation, so the cylinder is centred on the placement: height 2 under a y scale of 3 starts 3
  // units down.
  position_ = P({0, -height * 0.5f, 0});
  Cone(radius, radius, height, segments);
  position_ = keep;
}

// The axle lies along x, centred on the placement; outer_side gives the x sign of the side with
// the rim, and zero counts as positive.
void MeshBuilder::Wheel(float radius, float width, float rim_radius, Colour tyre, Colour rim,
                        int spokes, int segments, float outer_side) {
  segments = std::max(segments, 6);
  Colour keep = colour_;
  float outer = (outer_side < 0 ? -1.0f : 1.0f) * width * 0.5f;
  auto at = [&](int i, float r, float x) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{x, r * std::cos(a), r * std::sin(a)};
  };
  Vec3 out_side{outer > 0 ? 1.0f : -1.0f, 0, 0};
  for (int i = 0; i < segments; ++i) {
    float mid = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    Vec3 radial{0, std::cos(mid), std::sin(mid)};
    colour_ = tyre;
    Quad(at(i, radius, -outer), at(i + 1, radius, -outer), at(i + 1, radius, outer),
         at(i, radius, outer), radial);
    // The inner side is plain tyre; the outer side a tyre band round the rim.
    Triangle({-outer, 0, 0}, at(i, radius, -outer), at(i + 1, radius, -outer), -out_side);
    Quad(at(i, rim_radius, outer), at(i + 1, rim_radius, outer), at(i + 1, radius, outer),
         at(i, radius, outer), out_side);
    // Spokes and the gaps between them alternate round the hub; the hub is a little proud.
    int sector = (i * spokes * 2) / segments;
    colour_ = sector % 2 == 0 ? rim : rim * 0.3f;
    float hub = rim_radius * 0.3f;
    Quad(at(i, hub, outer), at(i + 1, hub, outer), at(i + 1, rim_radius, outer),
         at(i, rim_radius, outer), out_side);
    colour_ = rim;
    Triangle({outer * 1.15f, 0, 0}, at(i, hub, outer), at(i + 1, hub, outer), out_side);
  }
  colour_ = keep;
}

void MeshBuilder::Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto at = [&](int ring, int seg) {
    float polar = kTau * 0.5f * static_cast<float>(ring) / static_cast<float>(rings);
    float a = kTau * static_cast<float>(seg) / static_cast<float>(segments);
    return Vec3{radius * std::sin(polar) * std::sin(a), radius * std::cos(polar),
                radius * std::sin(polar) * std::cos(a)};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      Vec3 out = (a + b + c + d) * 0.25f;
      // At the poles two corners coincide, or nearly so after rounding, so one triangle is enough.
      if (r == 0)
        Triangle(a, c, d, out);
      else if (r == rings - 1)
        Triangle(a, b, d, out);
      else
        Quad(a, b, c, d, out);
    }
}

void MeshBuilder::PlaneGrid(Vec2 size, int cells_x, int cells_z,
                            const std::function<Colour(float, float)>& colour_at) {
  cells_x = std::max(cells_x, 1);
  cells_z = std::max(cells_z, 1);
  Colour keep = colour_;
  float dx = size.x / static_cast<float>(cells_x), dz = size.y / static_cast<float>(cells_z);
  for (int i = 0; i < cells_x; ++i)
    for (int j = 0; j < cells_z; ++j) {
      float x0 = -size.x * 0.5f + dx * static_cast<float>(i),
            z0 = -size.y * 0.5f + dz * static_cast<float>(j);
      // Sampled at the cell centre and tinted by keep, not by colour_, which may already hold the
      // previous cell's colour. An empty colour_at leaves the paint as it is.
      if (colour_at) colour_ = colour_at(x0 + dx * 0.5f, z0 + dz * 0.5f) * keep;
      Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      Quad({x0, 0, z0}, {x0 + dx, 0, z0}, {x0 + dx, 0, z0 + dz}, {x0, 0, z0 + dz}, Vec3::Up(), uv);
    }
  colour_ = keep;
}

// Unlike in PlaneGrid, the grid starts at origin rather than being centred, and both functions
// must be set, as they are called unchecked.
void MeshBuilder::HeightField(Vec2 origin, Vec2 size, int cells_x, int cells_z,
                              const std::function<float(float, float)>& height,
                              const std::function<Colour(Vec3, float)>& colour_at) {
  cells_x = std::max(cells_x, 1);
  cells_z = std::max(cells_z, 1);
  Colour keep = colour_;
  float dx = size.x / static_cast<float>(cells_x), dz = size.y / static_cast<float>(cells_z);
  // One height is kept per grid point, so neighbouring cells share their edges exactly and height
  // runs once for each: 4 x 3 cells need 5 x 4 = 20 values.
  std::vector<float> h(static_cast<size_t>((cells_x + 1) * (cells_z + 1)));
  auto idx = [&](int i, int j) { return static_cast<size_t>(j * (cells_x + 1) + i); };
  auto point = [&](int i, int j) {
    return Vec3{origin.x + dx * static_cast<float>(i), h[idx(i, j)],
                origin.y + dz * static_cast<float>(j)};
  };
  for (int j = 0; j <= cells_z; ++j)
    for (int i = 0; i <= cells_x; ++i) {
      Vec3 p = point(i, j);
      h[idx(i, j)] = height(p.x, p.z);
    }
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Normalized(-Cross(b - a, c - a));
    if (n.y < 0) n = -n;
    // The second argument is the steepness in local space: 0 on the flat, about 0.29 at 45
    // degrees, 1 for a vertical face.
    colour_ = colour_at((a + b + c) / 3.0f, 1.0f - n.y) * keep;
    Triangle(a, b, c, n);
  };
  for (int j = 0; j < cells_z; ++j)
    for (int i = 0; i < cells_x; ++i) {
      Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      // Alternate the diagonal so ridges do not all run one way.
      if ((i + j) % 2 == 0) {
        tri(a, b, c);
        tri(a, c, d);
      } else {
        tri(a, b, d);
        tri(b, c, d);
      }
    }
  colour_ = keep;
}

void MeshBuilder::Ribbon(const std::vector<Vec3>& points, float width, float lift) {
  if (points.size() < 2) return;
  std::vector<Vec3> left, right;
  std::vector<float> along{0};
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction comes from the neighbours on both sides, so the two strips at a bend share an
    // edge. At the ends the point itself takes the place of its missing neighbour.
    Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[std::min(i + 1, points.size() - 1)];
    Vec3 t = next - prev;
    t.y = 0;
    t = Normalized(t);
    Vec3 side{t.z, 0, -t.x};  // to the right of the way along
    Vec3 p = points[i] + Vec3{0, lift, 0};
    left.push_back(p - side * (width * 0.5f));
    right.push_back(p + side * (width * 0.5f));
    if (i > 0) along.push_back(along.back() + Distance(points[i - 1], points[i]));
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // Dividing by width keeps the texture square: at width 2, a 6 unit stretch runs v from 0 to 3.
    // width must not be zero.
    float v0 = along[i] / width, v1 = along[i + 1] / width;
    Vec2 uv[4] = {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
    Quad(left[i], right[i], right[i + 1], left[i + 1], Vec3::Up(), uv);
  }
}

void MeshBuilder::Arch(float width, float height, float thickness, int segments) {
  segments = std::max(segments, 2);
  float t = thickness, r = width * 0.5f - t * 0.5f;      // radius of the beam's middle line
  // width and height are outer sizes. For 4 wide, 5 high and 1 thick, r is 1.5 and spring is 3, so
  // the crown tops out at 3 + 2 = 5. When height is less than half of width, spring is 0 and the
  // crown stands at half of width.
  float spring = std::max(height - r - t * 0.5f, 0.0f);  // where the arc begins
  for (float s : {-1.0f, 1.0f}) BoxAt({s * r, spring * 0.5f, 0}, {t, spring, t});
  float ri = r - t * 0.5f, ro = r + t * 0.5f, hz = t * 0.5f;
  auto at = [&](int i, float radius, float z) {
    float a = kTau * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{radius * std::cos(a), spring + radius * std::sin(a), z};
  };
  for (int i = 0; i < segments; ++i) {
    float mid = kTau * 0.5f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    Vec3 radial{std::cos(mid), std::sin(mid), 0};
    Quad(at(i, ro, -hz), at(i + 1, ro, -hz), at(i + 1, ro, hz), at(i, ro, hz), radial);
    Quad(at(i, ri, -hz), at(i + 1, ri, -hz), at(i + 1, ri, hz), at(i, ri, hz), -radial);
    Quad(at(i, ri, hz), at(i + 1, ri, hz), at(i + 1, ro, hz), at(i, ro, hz), {0, 0, 1});
    Quad(at(i, ri, -hz), at(i + 1, ri, -hz), at(i + 1, ro, -hz), at(i, ro, -hz), {0, 0, -1});
  }
}

void MeshBuilder::Ring(float radius, float tube, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  auto at = [&](int i, int j) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float b = kTau * static_cast<float>(j) / static_cast<float>(sides);
    Vec3 radial{std::sin(a), 0, std::cos(a)};
    return radial * (radius + tube * std::cos(b)) + Vec3{0, tube * std::sin(b), 0};
  };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      Vec3 centre = Vec3{std::sin(a), 0, std::cos(a)} * radius;
      Vec3 p = at(i, j), q = at(i + 1, j), u = at(i + 1, j + 1), v = at(i, j + 1);
      // Outward is measured from the tube's own middle line, as the side round the hole faces the
      // ring's centre.
      Quad(p, q, u, v, (p + q + u + v) * 0.25f - centre);
    }
}

Mesh MeshBuilder::Build() {
  Mesh out = std::move(mesh_);
  // A fresh mesh lets the builder be used again with indices starting from 0; placement and colour
  // carry over.
  mesh_ = Mesh{};
  return out;
}

MeshPtr MeshBuilder::BuildShared() { return std::make_shared<const Mesh>(Build()); }

MeshPtr BoxMesh(Vec3 size, Colour colour) {
  MeshBuilder b;
  b.Paint(colour);
  b.Box(size);
  return b.BuildShared();
}

}  // namespace host
