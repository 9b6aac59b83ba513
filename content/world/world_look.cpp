#include "content/world/world_look.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/models/look.h"
#include "host/colliders.h"
#include "host/render/mesh_builder.h"
#include "world/destroy_cubes.h"
#include "world/enable_object.h"
#include "world/markers.h"
#include "world/roation_reifen.h"
#include "world/testsound.h"
#include "world/testtest.h"

namespace content {
namespace {

using host::Colour;
using host::MeshBuilder;
using host::Quat;
using host::SceneObject;
using host::Vec3;

constexpr Colour kGrassDark = Colour::Bytes(84, 140, 64);
constexpr Colour kGrassLight = Colour::Bytes(118, 168, 80);
constexpr Colour kDryGrass = Colour::Bytes(150, 156, 96);
constexpr Colour kSand = Colour::Bytes(220, 204, 156);
constexpr Colour kSeaBed = Colour::Bytes(150, 136, 104);
constexpr Colour kRock = Colour::Bytes(120, 114, 106);
constexpr Colour kRockDark = Colour::Bytes(96, 90, 84);
constexpr Colour kSnow = Colour::Bytes(242, 245, 250);
constexpr Colour kWaterDeep = Colour::Bytes(34, 92, 142);
constexpr Colour kWaterLight = Colour::Bytes(50, 118, 164);
constexpr Colour kAsphalt = Colour::Bytes(66, 68, 74);
constexpr Colour kLine = Colour::Bytes(236, 236, 228);
constexpr Colour kTaxiLine = Colour::Bytes(240, 196, 40);
constexpr Colour kKerbRed = Colour::Bytes(200, 36, 36);
constexpr Colour kDark = Colour::Bytes(34, 34, 38);

// Heights of the land's looks: the snow starts above this; beaches reach this far above the
// sea's surface.
constexpr float kSnowLine = 110;
constexpr float kBeachRise = 2.5f;
constexpr float kBeachReach = 70;
// The walls round the edge of the ground reach down to here, below every sea bed.
constexpr float kSkirtBottom = -40;
// Roads lie this far above the ground they follow, their markings a little higher.
constexpr float kRoadLift = 0.1f;
constexpr float kMarkLift = 0.16f;

float Smooth(float edge0, float edge1, float v) {
  float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A fixed pattern of lighter and darker patches, so that level ground still shows its facets.
float Patches(float x, float z) {
  return std::clamp(
      0.5f + 0.3f * std::sin(x * 0.013f + z * 0.021f) + 0.2f * std::sin(x * 0.17f - z * 0.11f),
      0.0f, 1.0f);
}

void PlacedBox(MeshBuilder& b, Colour c, Vec3 centre, Vec3 size, Quat rotation = Quat::Identity()) {
  b.Paint(c);
  b.Place(centre, rotation);
  b.Box(size);
}

// The four sides of an upright box without its top and bottom, for parts whose ends are hidden
// (bands of windows, pillars against a wall).
void Sleeve(MeshBuilder& b, Colour c, Vec3 centre, Vec3 size) {
  b.Paint(c);
  b.Place(centre);
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  b.Quad({-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, -1});
  b.Quad({-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
  b.Quad({-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
  b.Quad({x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}, {1, 0, 0});
}

// Road segments in cells, to ask quickly whether a point lies on some other road.
class RoadLookup {
 public:
  explicit RoadLookup(const std::vector<Road>& roads) : grid_(roads, 40) {}

  // True when (x, z) lies within `margin` of the edge of a road other than `except`.
  bool OnRoad(float x, float z, float margin, int except = -1) const {
    const int reach = 1 + static_cast<int>((margin + 25) / grid_.cell());
    return grid_.Search(x, z, reach, [&](const RoadGrid::Near& n) {
      return n.road != except && std::hypot(n.dx, n.dz) < grid_.road(n.road).width / 2 + margin;
    });
  }

 private:
  RoadGrid grid_;
};

// ---------------------------------------------------------------------------------------------
// The ground.

struct Surface {
  float x0, z0, x1, z1;
  Colour a, b;  // mixed by the patches
  bool Holds(float x, float z, float margin = 0) const {
    return x >= x0 - margin && x <= x1 + margin && z >= z0 - margin && z <= z1 + margin;
  }
};

// How each flat ground is surfaced, by its name in the map.
struct PadLook {
  const char* name;
  Colour a, b;
};
constexpr PadLook kPadLooks[] = {
    {"Waterfront", Colour::Bytes(138, 130, 118), Colour::Bytes(152, 144, 130)},  // paving
    {"City", Colour::Bytes(124, 124, 128), Colour::Bytes(138, 138, 142)},        // concrete
    {"Airport", Colour::Bytes(110, 162, 80), Colour::Bytes(126, 174, 88)},       // mown grass
    {"Race arena", Colour::Bytes(186, 148, 102), Colour::Bytes(202, 166, 118)},  // packed earth
    {"Mountain lay-by", Colour::Bytes(140, 132, 118), Colour::Bytes(156, 148, 132)},  // gravel
};
constexpr Colour kApronA = Colour::Bytes(140, 140, 136), kApronB = Colour::Bytes(150, 150, 146);

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Land {
  explicit Land(const WorldMap& m) : map(m) {
    // The apron in front of the hangars and the tower, out to the taxiway.
    Surface apron{1e9f, 1e9f, -1e9f, -1e9f, kApronA, kApronB};
    for (const Block& k : map.buildings) {
      if (!StartsWith(k.name, "Hangar") && !StartsWith(k.name, "Control tower")) continue;
      apron.x0 = std::min(apron.x0, k.base.x - k.size.x / 2 - 15);
      apron.x1 = std::max(apron.x1, k.base.x + k.size.x / 2 + 15);
      apron.z0 = std::min(apron.z0, k.base.z - k.size.z / 2 - 40);
      apron.z1 = std::max(apron.z1, k.base.z + k.size.z / 2 + 12);
    }
    if (apron.x0 < apron.x1) surfaces.push_back(apron);
    for (const Pad& p : map.pads)
      for (const PadLook& look : kPadLooks)
        if (p.name == look.name) surfaces.push_back({p.x0, p.z0, p.x1, p.z1, look.a, look.b});
  }

  bool InSea(float x, float z, float margin = 0) const {
    for (const WaterArea& s : map.water)
      if (x >= s.x0 - margin && x <= s.x1 + margin && z >= s.z0 - margin && z <= s.z1 + margin)
        return true;
    return false;
  }
  float SeaSurface() const { return map.water.empty() ? -1e9f : map.water.front().surface; }

  Colour GroundColour(Vec3 c, float slope) const {
    for (const WaterArea& s : map.water)
      if (c.x >= s.x0 && c.x <= s.x1 && c.z >= s.z0 && c.z <= s.z1)
        return Mix(kSeaBed, kSand, Smooth(s.bed, s.surface, c.y));
    const float t = Patches(c.x, c.z);
    for (const Surface& s : surfaces)
      if (s.Holds(c.x, c.z)) return Mix(s.a, s.b, t);
    Colour ground = Mix(kGrassDark, kGrassLight, t);
    // Drier grass towards the tops, sand where the land meets the sea.
    ground = Mix(ground, kDryGrass, Smooth(kSnowLine - 40, kSnowLine - 5, c.y) * 0.8f);
    if (c.y < SeaSurface() + kBeachRise && InSea(c.x, c.z, kBeachReach)) ground = kSand;
    ground = Mix(ground, Mix(kRock, kRockDark, t), Smooth(0.12f, 0.24f, slope));
    const float snow = Smooth(kSnowLine, kSnowLine + 10, c.y + 8 * (t - 0.5f));
    return Mix(ground, kSnow, snow * (1 - Smooth(0.3f, 0.45f, slope)));
  }

  const WorldMap& map;
  std::vector<Surface> surfaces;  // the first that holds a point colours it
};

// Blocks of the ground whose heights lie this close to a fan from the block's middle point to
// its edge points are drawn as that fan: level and evenly sloping land costs a few triangles.
// Near the roads and flat grounds, where the cars are, closer than the roads' lift; out in the
// country a little looser. Every edge point stays where the collider has it, so blocks of
// any size meet without cracks; elsewhere the cells are the collider's own triangles
// (host::MeshCollider::SetHeightField), so wheels touch what is drawn. A wall of rock runs round
// the edge, down below the sea.
constexpr float kGroundError = 0.08f, kCountryError = 0.6f;
constexpr int kLargestBlock = 64;

void AddGround(MeshBuilder& b, const Land& land, const RoadLookup& roads) {
  const HeightField& g = land.map.ground;
  auto height = [&](int i, int j) {
    return g
        .heights[static_cast<size_t>(i) * static_cast<size_t>(g.columns) + static_cast<size_t>(j)];
  };
  auto at = [&](int i, int j) {
    return Vec3{g.x0 + static_cast<float>(j) * g.spacing, height(i, j),
                g.z0 + static_cast<float>(i) * g.spacing};
  };
  // The ground's own slope at a grid point, so that the light rolls smoothly over the fans and
  // cells rather than showing each facet.
  auto slope_at = [&](Vec3 p) {
    const int j = static_cast<int>(std::lround((p.x - g.x0) / g.spacing));
    const int i = static_cast<int>(std::lround((p.z - g.z0) / g.spacing));
    auto h = [&](int r, int c) {
      return height(std::clamp(r, 0, g.rows - 1), std::clamp(c, 0, g.columns - 1));
    };
    const float dx = (h(i, j + 1) - h(i, j - 1)) / (2 * g.spacing);
    const float dz = (h(i + 1, j) - h(i - 1, j)) / (2 * g.spacing);
    return host::Normalized({-dx, 1, -dz});
  };
  auto triangle = [&](Vec3 a, Vec3 p, Vec3 q) {
    Vec3 n = host::Normalized(host::Cross(p - a, q - a));
    if (n.y < 0) n = -n;
    b.Paint(land.GroundColour((a + p + q) / 3.0f, 1 - n.y));
    b.SmoothTriangle(a, p, q, n, slope_at(a), slope_at(p), slope_at(q));
  };
  auto cell = [&](int i, int j) {
    // Split along the diagonal from (i + 1, j) to (i, j + 1), as the collider is.
    triangle(at(i, j), at(i, j + 1), at(i + 1, j));
    triangle(at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  };
  // The edge points of block (i, j, n) in order round it.
  auto rim = [](int i, int j, int n) {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < n; ++k) out.push_back({i, j + k});
    for (int k = 0; k < n; ++k) out.push_back({i + k, j + n});
    for (int k = 0; k < n; ++k) out.push_back({i + n, j + n - k});
    for (int k = 0; k < n; ++k) out.push_back({i + n - k, j});
    return out;
  };
  // How far the fan of block (i, j, n) strays from the ground at its inner points.
  auto fan_error = [&](int i, int j, int n) {
    const int h = n / 2;
    const float centre = height(i + h, j + h);
    float worst = 0;
    for (int r = i + 1; r < i + n; ++r)
      for (int c = j + 1; c < j + n; ++c) {
        const float u = static_cast<float>(c - j - h), v = static_cast<float>(r - i - h);
        const float reach = std::max(std::abs(u), std::abs(v));
        if (reach == 0) continue;
        // Where the line from the middle through (r, c) meets the edge, and the edge's height
        // there between its two neighbouring points.
        const float eu = u * static_cast<float>(h) / reach, ev = v * static_cast<float>(h) / reach;
        const float er = static_cast<float>(i + h) + ev, ec = static_cast<float>(j + h) + eu;
        const int r0 = std::min(static_cast<int>(std::floor(er)), i + n - 1);
        const int c0 = std::min(static_cast<int>(std::floor(ec)), j + n - 1);
        const float fr = er - static_cast<float>(r0), fc = ec - static_cast<float>(c0);
        float edge;
        if (std::abs(std::abs(ev) - static_cast<float>(h)) < 1e-4f)  // the top or bottom edge
          edge = height(static_cast<int>(std::lround(er)), c0) * (1 - fc) +
                 height(static_cast<int>(std::lround(er)), c0 + 1) * fc;
        else
          edge = height(r0, static_cast<int>(std::lround(ec))) * (1 - fr) +
                 height(r0 + 1, static_cast<int>(std::lround(ec))) * fr;
        const float fan = centre + (edge - centre) * reach / static_cast<float>(h);
        worst = std::max(worst, std::abs(fan - height(r, c)));
      }
    return worst;
  };
  auto block = [&](auto& self, int i, int j, int n) -> void {
    if (i >= g.rows - 1 || j >= g.columns - 1) return;
    const bool whole = i + n <= g.rows - 1 && j + n <= g.columns - 1;
    if (n == 1) {
      cell(i, j);
      return;
    }
    const float half = static_cast<float>(n) * g.spacing / 2;
    const Vec3 mid = at(std::min(i + n / 2, g.rows - 1), std::min(j + n / 2, g.columns - 1));
    bool busy = roads.OnRoad(mid.x, mid.z, half * 1.42f + 15);
    for (const Surface& s : land.surfaces) busy = busy || s.Holds(mid.x, mid.z, half * 1.42f + 15);
    if (whole && n >= 4 && fan_error(i, j, n) <= (busy ? kGroundError : kCountryError)) {
      const Vec3 middle = at(i + n / 2, j + n / 2);
      const auto points = rim(i, j, n);
      for (size_t k = 0; k < points.size(); ++k) {
        const auto [r0, c0] = points[k];
        const auto [r1, c1] = points[(k + 1) % points.size()];
        triangle(middle, at(r0, c0), at(r1, c1));
      }
      return;
    }
    const int h = n / 2;
    for (int di : {0, h})
      for (int dj : {0, h}) self(self, i + di, j + dj, h);
  };
  for (int i = 0; i < g.rows - 1; i += kLargestBlock)
    for (int j = 0; j < g.columns - 1; j += kLargestBlock) block(block, i, j, kLargestBlock);
  b.Paint(kRockDark);
  auto wall = [&](Vec3 a, Vec3 p, Vec3 outward) {
    b.Quad(a, p, {p.x, kSkirtBottom, p.z}, {a.x, kSkirtBottom, a.z}, outward);
  };
  for (int j = 0; j + 1 < g.columns; ++j) {
    wall(at(0, j), at(0, j + 1), {0, 0, -1});
    wall(at(g.rows - 1, j), at(g.rows - 1, j + 1), {0, 0, 1});
  }
  for (int i = 0; i + 1 < g.rows; ++i) {
    wall(at(i, 0), at(i + 1, 0), {-1, 0, 0});
    wall(at(i, g.columns - 1), at(i + 1, g.columns - 1), {1, 0, 0});
  }
}

// The sea inside the world, and open water all round it out to the horizon. It is see-through
// where it is shallow: the bed shows near the quay and the beaches, and the deep water is dark.
// The open water past the world's edge is deep everywhere: it goes opaque into `open`, merged
// with the land round it rather than drawn cell by cell on its own.
void AddSea(MeshBuilder& b, MeshBuilder& open, const Land& land) {
  const HeightField& g = land.map.ground;
  const float y = land.SeaSurface();
  const float x_end = g.x0 + static_cast<float>(g.columns - 1) * g.spacing;
  const float z_end = g.z0 + static_cast<float>(g.rows - 1) * g.spacing;
  auto depth = [&](float x, float z) {
    if (x < g.x0 || x > x_end || z < g.z0 || z > z_end) return 40.0f;
    return y - g.At(x, z);
  };
  auto water = [&](MeshBuilder& b, float x0, float z0, float x1, float z1, float cell) {
    const Vec3 centre{(x0 + x1) / 2, y, (z0 + z1) / 2};
    b.Paint(Colour::White());
    b.Place(centre);
    b.PlaneGrid({x1 - x0, z1 - z0}, std::max(1, static_cast<int>((x1 - x0) / cell)),
                std::max(1, static_cast<int>((z1 - z0) / cell)), [&](float x, float z) {
                  const float wx = x + centre.x, wz = z + centre.z, d = depth(wx, wz);
                  Colour c = Mix(kWaterLight, kWaterDeep, Smooth(1, 12, d));
                  c = Mix(c, kWaterDeep, 0.35f * Patches(wx, wz));
                  c.a = &b == &open ? 1 : 0.45f + 0.5f * Smooth(0.5f, 9, d);
                  return c;
                });
  };
  // Cells small enough for the waves to roll over the water near the land.
  for (const WaterArea& s : land.map.water) water(b, s.x0, s.z0, s.x1, s.z1, 12);
  constexpr float kOut = 1800, kCell = 450;
  water(open, g.x0 - kOut, g.z0 - kOut, x_end + kOut, g.z0, kCell);
  water(open, g.x0 - kOut, z_end, x_end + kOut, z_end + kOut, kCell);
  water(open, g.x0 - kOut, g.z0, g.x0, z_end, kCell);
  water(open, x_end, g.z0, x_end + kOut, z_end, kCell);
}

// ---------------------------------------------------------------------------------------------
// The roads.

// A road's centre line with the way to its right at each point and the distance along it.
struct Track {
  explicit Track(const Road& road) : points(road.points) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      Vec3 prev = points[i == 0 ? (road.closed && n > 2 ? n - 2 : 0) : i - 1];
      Vec3 next = points[i + 1 < n ? i + 1 : (road.closed && n > 2 ? 1 : n - 1)];
      Vec3 t = next - prev;
      t.y = 0;
      t = host::Normalized(t);
      sides.push_back({t.z, 0, -t.x});
      along.push_back(i == 0 ? 0 : along.back() + host::Distance(points[i - 1], points[i]));
    }
  }
  float length() const { return along.empty() ? 0 : along.back(); }
  // The centre and the way to the right at `s` along.
  void At(float s, Vec3& p, Vec3& side) const {
    size_t k = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    k = std::clamp<size_t>(k, 1, points.size() - 1);
    const float span = along[k] - along[k - 1];
    const float t = span > 0 ? std::clamp((s - along[k - 1]) / span, 0.0f, 1.0f) : 0.0f;
    p = points[k - 1] + (points[k] - points[k - 1]) * t;
    side = host::Normalized(sides[k - 1] + (sides[k] - sides[k - 1]) * t);
  }

  std::vector<Vec3> points, sides;
  std::vector<float> along;
};

// A strip along `track` from `s0` to `s1`, from `o0` to `o1` across (right positive), laid on
// the ground `lift` above it.
void Strip(MeshBuilder& b, const HeightField& ground, const Track& track, float s0, float s1,
           float o0, float o1, float lift) {
  std::vector<float> cuts{s0};
  for (float s : track.along)
    if (s > s0 && s < s1) cuts.push_back(s);
  cuts.push_back(s1);
  auto on_ground = [&](Vec3 p) { return Vec3{p.x, ground.At(p.x, p.z) + lift, p.z}; };
  // The strip's two edges at each cut.
  std::vector<Vec3> left, right;
  for (float s : cuts) {
    Vec3 p, side;
    track.At(s, p, side);
    left.push_back(on_ground(p + side * o0));
    right.push_back(on_ground(p + side * o1));
  }
  // Straight runs over even ground are one quad: a cut stays only where leaving it out would
  // move an edge.
  auto keeps_line = [&](const std::vector<Vec3>& edge, size_t from, size_t to) {
    for (size_t k = from + 1; k < to; ++k) {
      const float t = static_cast<float>(cuts[k] - cuts[from]) / (cuts[to] - cuts[from]);
      if (host::Distance(edge[from] + (edge[to] - edge[from]) * t, edge[k]) > 0.02f) return false;
    }
    return true;
  };
  size_t from = 0;
  while (from + 1 < cuts.size()) {
    size_t to = from + 1;
    while (to + 1 < cuts.size() && keeps_line(left, from, to + 1) &&
           keeps_line(right, from, to + 1))
      ++to;
    b.Quad(left[from], right[from], right[to], left[to], Vec3::Up());
    from = to;
  }
}

enum class Marking { kStreet, kTaxiway, kCircuit, kRunway };

Marking MarkingOf(const Road& road) {
  if (road.name == "Runway") return Marking::kRunway;
  if (road.name == "Airport loop") return Marking::kTaxiway;
  if (StartsWith(road.name, "Arena")) return Marking::kCircuit;
  return Marking::kStreet;
}

void AddRoad(MeshBuilder& b, const WorldMap& map, const RoadLookup& lookup, int index) {
  const Road& road = map.roads[static_cast<size_t>(index)];
  const HeightField& g = map.ground;
  const Track track(road);
  const float len = track.length(), half = road.width / 2;
  b.Place({});  // strips are laid in world space
  // Wide roads in several strips, so that they follow the ground across too.
  b.Paint(kAsphalt);
  const int strips = std::max(1, static_cast<int>(std::ceil(road.width / 16)));
  for (int k = 0; k < strips; ++k)
    Strip(b, g, track, 0, len, -half + road.width * static_cast<float>(k) / strips,
          -half + road.width * static_cast<float>(k + 1) / strips, kRoadLift);

  // Markings stop where the road crosses or joins another one.
  auto clear = [&](float s, float offset) {
    Vec3 p, side;
    track.At(s, p, side);
    p = p + side * offset;
    return !lookup.OnRoad(p.x, p.z, 1, index);
  };
  auto mark = [&](Colour c, float s0, float s1, float o0, float o1) {
    if (!clear(s0, (o0 + o1) / 2) || !clear(s1, (o0 + o1) / 2)) return;
    b.Paint(c);
    Strip(b, g, track, std::max(s0, 0.0f), std::min(s1, len), o0, o1, kMarkLift);
  };
  auto dashes = [&](Colour c, float width, float dash, float gap, float offset) {
    for (float s = gap / 2; s + dash <= len; s += dash + gap)
      mark(c, s, s + dash, offset - width / 2, offset + width / 2);
  };
  // Lines along the edges, in runs that stop at each junction.
  auto edges = [&](Colour c, float width, float inset, float piece) {
    for (float side : {-1.0f, 1.0f}) {
      const float outer = side * (half - inset), inner = side * (half - inset - width);
      const float o0 = std::min(outer, inner), o1 = std::max(outer, inner);
      float run = -1;  // where the current run began
      for (float s = 0; s < len; s += piece) {
        const bool open = clear(s, (o0 + o1) / 2) && clear(std::min(s + piece, len), (o0 + o1) / 2);
        if (open && run < 0) run = s;
        if (!open && run >= 0) {
          b.Paint(c);
          Strip(b, g, track, run, s, o0, o1, kMarkLift);
          run = -1;
        }
      }
      if (run >= 0) {
        b.Paint(c);
        Strip(b, g, track, run, len, o0, o1, kMarkLift);
      }
    }
  };
  switch (MarkingOf(road)) {
    case Marking::kStreet:
      dashes(kLine, 0.25f, 3, 6, 0);
      edges(kLine, 0.25f, 0.6f, 5);
      break;
    case Marking::kTaxiway:
      dashes(kTaxiLine, 0.4f, 8, 2, 0);
      break;
    case Marking::kCircuit:
      // Kerbs in red and white blocks along both edges.
      for (float s = 0; s + 4 <= len; s += 4) {
        const Colour c = static_cast<int>(s / 4) % 2 == 0 ? kKerbRed : kLine;
        for (float side : {-1.0f, 1.0f})
          mark(c, s, s + 4, side < 0 ? -half : half - 1.2f, side < 0 ? -half + 1.2f : half);
      }
      dashes(kLine, 0.3f, 4, 8, 0);
      break;
    case Marking::kRunway:
      dashes(kLine, 1, 20, 20, 0);
      edges(kLine, 1, 1.5f, 10);
      for (float end : {0.0f, 1.0f}) {
        // Threshold bars at each end and the aiming blocks further in.
        const float from = end == 0 ? 8 : len - 38;
        for (int k = 0; k < 6; ++k)
          for (float side : {-1.0f, 1.0f}) {
            float o = side * (3 + 2.8f * static_cast<float>(k));
            mark(kLine, from, from + 30, o - 0.9f, o + 0.9f);
          }
        const float aim = end == 0 ? 150 : len - 195;
        for (float side : {-1.0f, 1.0f})
          mark(kLine, aim, aim + 45, side < 0 ? -9.0f : 5.0f, side < 0 ? -5.0f : 9.0f);
      }
      break;
  }
}

// A chequered line across a road at the point nearest `at`.
void AddStartLine(MeshBuilder& b, const WorldMap& map, const char* road_name, Vec3 at) {
  for (const Road& road : map.roads) {
    if (road.name != road_name) continue;
    const Track track(road);
    float best = 0, best_d = 1e9f;
    for (size_t i = 0; i < road.points.size(); ++i) {
      float d = host::Distance(road.points[i], at);
      if (d < best_d) {
        best_d = d;
        best = track.along[i];
      }
    }
    const float half = road.width / 2;
    b.Place({});
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < static_cast<int>(road.width); ++k) {
        b.Paint((row + k) % 2 == 0 ? kDark : kLine);
        const float o = -half + static_cast<float>(k), s = best + static_cast<float>(row);
        Strip(b, map.ground, track, s, s + 1, o, std::min(o + 1, half), kMarkLift);
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Trees.

void AddTree(MeshBuilder& b, Vec3 at, float size, float turn, bool pine, float shade) {
  const Quat r = Quat::AngleAxis(turn, Vec3::Up());
  const Vec3 scale{size, size, size};
  auto part = [&](Colour c, float y) {
    b.Paint(c);
    b.Place(at + Vec3{0, y * size, 0}, r, scale);
  };
  // Sides only: nobody looks at a tree from below.
  auto spire = [&](float radius, float height, int sides) {
    for (int k = 0; k < sides; ++k) {
      const float a0 = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
      const float a1 = 6.2831853f * static_cast<float>(k + 1) / static_cast<float>(sides);
      const float mid = (a0 + a1) / 2;
      b.Triangle({radius * std::sin(a0), 0, radius * std::cos(a0)},
                 {radius * std::sin(a1), 0, radius * std::cos(a1)}, {0, height, 0},
                 {std::sin(mid), radius / height, std::cos(mid)});
    }
  };
  part(Colour::Bytes(104, 74, 48), -0.2f);
  spire(0.3f, pine ? 2.2f : 2.8f, 3);
  if (pine) {
    const Colour green = Mix(Colour::Bytes(36, 92, 48), Colour::Bytes(62, 120, 58), shade);
    part(green, 1.2f);
    spire(2.0f, 3.2f, 5);
    part(green * 1.08f, 2.9f);
    spire(1.5f, 2.6f, 5);
  } else {
    part(Mix(Colour::Bytes(70, 130, 52), Colour::Bytes(112, 158, 62), shade), 3.4f);
    b.Sphere(1.9f, 2, 5);
  }
}

// Trees scattered by a fixed sequence, in woods and clumps, off the roads, the flat grounds,
// the beaches and the steep or snowy slopes.
void AddTrees(MeshBuilder& b, const Land& land, const RoadLookup& roads) {
  const HeightField& g = land.map.ground;
  const float x0 = g.x0 + 20, z0 = g.z0 + 20;
  const float width = static_cast<float>(g.columns - 1) * g.spacing - 40;
  const float depth = static_cast<float>(g.rows - 1) * g.spacing - 40;
  uint32_t state = 20240611u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  constexpr int kTrees = 1300;
  int placed = 0;
  for (int attempt = 0; attempt < 40000 && placed < kTrees; ++attempt) {
    const float x = x0 + next() * width, z = z0 + next() * depth;
    const float size = 0.8f + 0.8f * next(), turn = next() * 360, shade = next();
    const bool pine = next() < 0.65f;
    const float keep = next();
    // Woods where this low pattern is high, open meadows between.
    float wood = 0.5f + 0.5f * std::sin(x * 0.006f + 1) * std::sin(z * 0.0075f + 2);
    if (keep > wood * wood * 1.6f) continue;
    if (land.InSea(x, z, 30) && g.At(x, z) < land.SeaSurface() + 6) continue;
    bool on_surface = false;
    for (const Surface& s : land.surfaces) on_surface = on_surface || s.Holds(x, z, 8);
    if (on_surface || roads.OnRoad(x, z, 7)) continue;
    const float y = g.At(x, z);
    const float dx = g.At(x + 3, z) - g.At(x - 3, z), dz = g.At(x, z + 3) - g.At(x, z - 3);
    if (std::hypot(dx, dz) / 6 > 0.5f || y > kSnowLine - 6) continue;
    if (y < land.SeaSurface() + kBeachRise + 1 && land.InSea(x, z, kBeachReach)) continue;
    AddTree(b, {x, y, z}, size, turn, pine, shade);
    ++placed;
  }
}

// ---------------------------------------------------------------------------------------------
// Buildings.

constexpr Colour kWalls[] = {Colour::Bytes(206, 198, 184), Colour::Bytes(150, 162, 178),
                             Colour::Bytes(214, 202, 160), Colour::Bytes(176, 118, 96),
                             Colour::Bytes(232, 232, 226), Colour::Bytes(124, 130, 138)};
constexpr Colour kWindows[] = {Colour::Bytes(54, 74, 100)};

// One bay of an office front, a floor high: a window in a frame, the wall round it. The wall
// colours come from the mesh, which tints the whole picture.
constexpr float kBayWidth = 4, kFloorHeight = 3.6f;

const host::MaterialPtr& FacadePaint() {
  static const host::MaterialPtr m = [] {
    constexpr int kSize = 32;
    std::vector<uint8_t> pixels(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 3)];
        const bool window = x >= 4 && x < 28 && y >= 6 && y < 26;
        const bool mullion = x == 15 || x == 16;
        // The glass darker below, with the sky's light in its upper part.
        const int glass = y < 14 ? 120 : 84;
        const int v = !window ? 250 : mullion ? 200 : glass;
        p[0] = static_cast<uint8_t>(window && !mullion ? v * 0.72 : v);
        p[1] = static_cast<uint8_t>(window && !mullion ? v * 0.86 : v);
        p[2] = static_cast<uint8_t>(v);
      }
    auto paint = std::make_shared<host::Material>();
    paint->picture = std::make_shared<const host::RgbImage>(kSize, kSize, std::move(pixels));
    return paint;
  }();
  return m;
}

// An office block: its four fronts in bays of windows floor by floor (drawn with FacadePaint),
// a flat roof behind a parapet, with a stair house and plant on it.
void AddCityBuilding(MeshBuilder& fronts, MeshBuilder& b, const Block& k, unsigned hash) {
  const Colour wall = kWalls[hash % 6];
  const Vec3 base = k.base;
  const float w = k.size.x, h = k.size.y, d = k.size.z;
  fronts.Paint(wall);
  fronts.Place(base);
  const float floors = std::round(h / kFloorHeight);
  auto front = [&](Vec3 a, Vec3 c, Vec3 outward) {
    const float bays = std::max(1.0f, std::round(host::Distance(a, c) / kBayWidth));
    const host::Vec2 uv[4] = {{0, floors}, {bays, floors}, {bays, 0}, {0, 0}};
    fronts.Quad(a, c, c + Vec3{0, h, 0}, a + Vec3{0, h, 0}, outward, uv);
  };
  const float x = w / 2, z = d / 2;
  front({-x, 0, -z}, {x, 0, -z}, {0, 0, -1});
  front({x, 0, -z}, {x, 0, z}, {1, 0, 0});
  front({x, 0, z}, {-x, 0, z}, {0, 0, 1});
  front({-x, 0, z}, {-x, 0, -z}, {-1, 0, 0});
  const Colour roof = wall * 0.72f;
  b.Paint(roof);
  b.Place(base + Vec3{0, h, 0});
  b.Quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, Vec3::Up());
  Sleeve(b, wall * 0.85f, base + Vec3{0, h + 0.4f, 0}, {w + 0.4f, 0.8f, d + 0.4f});
  const float shift = (static_cast<float>(hash % 5) - 2) * 2.5f;
  PlacedBox(b, wall * 0.9f, base + Vec3{shift, h + 1.5f, -d * 0.2f}, {6, 3, 6});
  PlacedBox(b, Colour::Bytes(170, 172, 176), base + Vec3{-shift - 4, h + 0.9f, d * 0.2f},
            {3, 1.8f, 5});
}

// A hangar: walls, a curved roof and a wide door towards the runway (-z).
void AddHangar(MeshBuilder& b, const Block& k) {
  const Vec3 base = k.base;
  const float w = k.size.x, d = k.size.z, wall_h = k.size.y * 0.62f, rise = k.size.y - wall_h;
  PlacedBox(b, Colour::Bytes(188, 192, 196), base + Vec3{0, wall_h / 2, 0}, {w, wall_h, d});
  b.Place(base);
  constexpr int kSegments = 8;
  auto arc = [&](int i) {
    const float a = 3.14159265f * static_cast<float>(i) / kSegments;
    return Vec3{-w / 2 * std::cos(a), wall_h + rise * std::sin(a), 0};
  };
  for (int i = 0; i < kSegments; ++i) {
    const Vec3 p = arc(i), q = arc(i + 1);
    b.Paint(i % 2 == 0 ? Colour::Bytes(96, 112, 132) : Colour::Bytes(104, 120, 140));
    const Vec3 up = Vec3{-(q.y - p.y), q.x - p.x, 0};
    b.Quad(p + Vec3{0, 0, -d / 2}, q + Vec3{0, 0, -d / 2}, q + Vec3{0, 0, d / 2},
           p + Vec3{0, 0, d / 2}, up);
    // The ends under the roof.
    b.Paint(Colour::Bytes(176, 180, 186));
    for (float z : {-d / 2, d / 2})
      b.Quad(Vec3{p.x, wall_h, z}, Vec3{q.x, wall_h, z}, Vec3{q.x, q.y, z}, Vec3{p.x, p.y, z},
             {0, 0, z});
  }
  // The door, its frame and a yellow stripe over it.
  PlacedBox(b, Colour::Bytes(72, 76, 82), base + Vec3{0, wall_h * 0.45f, -d / 2},
            {w * 0.72f, wall_h * 0.9f, 0.3f});
  for (float x = -w * 0.36f + 3; x < w * 0.36f - 1; x += 6)
    PlacedBox(b, Colour::Bytes(92, 96, 102), base + Vec3{x, wall_h * 0.45f, -d / 2},
              {0.3f, wall_h * 0.9f, 0.45f});
  PlacedBox(b, Colour::Bytes(240, 190, 30), base + Vec3{0, wall_h * 0.93f, -d / 2},
            {w * 0.76f, 0.8f, 0.4f});
}

void AddTower(MeshBuilder& b, const Block& k) {
  const Vec3 base = k.base;
  const float w = k.size.x, h = k.size.y, shaft = h - 7;
  PlacedBox(b, Colour::Bytes(214, 212, 204), base + Vec3{0, shaft / 2, 0}, {w, shaft, w});
  for (float y = 4; y < shaft - 2; y += 6)
    PlacedBox(b, kWindows[0], base + Vec3{0, y, 0}, {w * 0.3f, 1.4f, w + 0.2f});
  PlacedBox(b, Colour::Bytes(60, 110, 120), base + Vec3{0, shaft + 2.5f, 0},
            {w + 2, 5, w + 2});  // the glass of the control room
  PlacedBox(b, Colour::Bytes(180, 60, 50), base + Vec3{0, shaft + 5.6f, 0}, {w + 3, 1.2f, w + 3});
  PlacedBox(b, Colour::Bytes(200, 200, 200), base + Vec3{0, h - 0.2f, 0}, {0.3f, 1.6f, 0.3f});
}

// A warehouse: brick walls, a pitched roof along its length and roller doors to the quay (-z).
void AddWarehouse(MeshBuilder& b, const Block& k, unsigned hash) {
  const Vec3 base = k.base;
  const float w = k.size.x, d = k.size.z, wall_h = k.size.y * 0.75f, rise = k.size.y - wall_h;
  const Colour walls[] = {Colour::Bytes(150, 84, 64), Colour::Bytes(96, 128, 122),
                          Colour::Bytes(172, 150, 112), Colour::Bytes(120, 92, 80)};
  PlacedBox(b, walls[hash % 4], base + Vec3{0, wall_h / 2, 0}, {w, wall_h, d});
  b.Place(base);
  const Colour roof = Colour::Bytes(84, 88, 96);
  const Vec3 ridge_a{-w / 2, wall_h + rise, 0}, ridge_b{w / 2, wall_h + rise, 0};
  for (float side : {-1.0f, 1.0f}) {
    b.Paint(roof * (side < 0 ? 1.0f : 0.9f));
    const Vec3 eave_a{-w / 2, wall_h, side * d / 2}, eave_b{w / 2, wall_h, side * d / 2};
    b.Quad(eave_a, eave_b, ridge_b, ridge_a, {0, d / 2, side * rise});
    b.Paint(walls[hash % 4]);
    b.Triangle({side * w / 2, wall_h, -d / 2}, {side * w / 2, wall_h, d / 2},
               {side * w / 2, wall_h + rise, 0}, {side, 0, 0});
  }
  for (int i = 0; i < 4; ++i) {
    const float x = -w / 2 + w * (static_cast<float>(i) + 0.5f) / 4;
    PlacedBox(b, Colour::Bytes(168, 170, 172), base + Vec3{x, 2.6f, -d / 2}, {8, 5.2f, 0.3f});
    PlacedBox(b, Colour::Bytes(230, 190, 40), base + Vec3{x, 5.5f, -d / 2}, {8.6f, 0.4f, 0.4f});
  }
}

void AddBuildings(MeshBuilder& fronts, MeshBuilder& b, const WorldMap& map) {
  unsigned n = 0;
  for (const Block& k : map.buildings) {
    const unsigned hash = (++n) * 2654435761u >> 7;
    if (StartsWith(k.name, "Hangar"))
      AddHangar(b, k);
    else if (StartsWith(k.name, "Control tower"))
      AddTower(b, k);
    else if (StartsWith(k.name, "Warehouse"))
      AddWarehouse(b, k, hash);
    else
      AddCityBuilding(fronts, b, k, hash);
  }
}

// Ramps: yellow boxes, tilted as their colliders are, with black bars across.
void AddRamps(MeshBuilder& b, const WorldMap& map) {
  for (const Block& k : map.ramps) {
    const Quat r = Quat::Euler(k.pitch, k.heading, 0);
    const Vec3 centre = k.base + r * Vec3{0, k.size.y / 2, 0};
    PlacedBox(b, Colour::Bytes(240, 196, 32), centre, k.size, r);
    for (float z = -k.size.z / 2 + 1.5f; z < k.size.z / 2 - 1; z += 3)
      PlacedBox(b, kDark, centre + r * Vec3{0, k.size.y / 2, z}, {k.size.x + 0.04f, 0.06f, 1.2f},
                r);
  }
}

// ---------------------------------------------------------------------------------------------
// Props and markers: meshes on the objects the scene builder made.

host::MeshPtr CrateMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    PlacedBox(b, Colour::Bytes(178, 130, 74), {}, {1.2f, 1.2f, 1.2f});
    const Colour plank = Colour::Bytes(130, 90, 50);
    for (float s : {-0.52f, 0.52f}) {
      PlacedBox(b, plank, {0, s, 0}, {1.24f, 0.16f, 1.24f});
      PlacedBox(b, plank, {s, 0, s}, {0.16f, 1.24f, 0.16f});
      PlacedBox(b, plank, {s, 0, -s}, {0.16f, 1.24f, 0.16f});
    }
    return b.BuildShared();
  }();
  return mesh;
}

// Its object's middle stands 0.425 above the ground.
host::MeshPtr ConeMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    PlacedBox(b, kDark, {0, -0.4f, 0}, {0.42f, 0.05f, 0.42f});
    b.Paint(Colour::Bytes(250, 100, 20));
    b.Place({0, -0.375f, 0});
    b.Cone(0.17f, 0.03f, 0.72f, 10);
    b.Paint(kLine);
    b.Place({0, -0.375f + 0.32f, 0});
    b.Cone(0.105f, 0.085f, 0.13f, 10);
    return b.BuildShared();
  }();
  return mesh;
}

host::MeshPtr BarrierMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    // Red and white boards on posts, and a chequered banner over the way to the race.
    for (int i = 0; i < 7; ++i)
      PlacedBox(b, i % 2 == 0 ? kKerbRed : kLine, {-6 + 2.0f * static_cast<float>(i), 0.1f, 0},
                {2, 0.7f, 0.3f});
    for (float x : {-6.8f, 6.8f})
      PlacedBox(b, Colour::Bytes(90, 90, 96), {x, 1.6f, 0}, {0.3f, 4.4f, 0.3f});
    for (int i = 0; i < 14; ++i)
      for (int row = 0; row < 2; ++row)
        PlacedBox(b, (i + row) % 2 == 0 ? kDark : kLine,
                  {-6.5f + static_cast<float>(i), 3.1f + 0.5f * static_cast<float>(row), 0},
                  {1, 0.5f, 0.1f});
    return b.BuildShared();
  }();
  return mesh;
}

host::MeshPtr SignMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    // Two posts, a blue board framed in white, an arrow.
    for (float x : {-1.6f, 1.6f})
      PlacedBox(b, Colour::Bytes(120, 124, 130), {x, -0.8f, 0.2f}, {0.18f, 2.4f, 0.18f});
    PlacedBox(b, kLine, {0, 0.8f, 0}, {4, 2.4f, 0.3f});
    PlacedBox(b, Colour::Bytes(30, 80, 170), {0, 0.8f, 0}, {3.7f, 2.1f, 0.34f});
    PlacedBox(b, kLine, {-0.3f, 0.8f, 0}, {1.8f, 0.45f, 0.38f});
    b.Paint(kLine);
    for (float z : {-0.2f, 0.2f})
      b.Triangle({0.6f, 1.5f, z}, {1.4f, 0.8f, z}, {0.6f, 0.1f, z}, {0, 0, z});
    return b.BuildShared();
  }();
  return mesh;
}

host::MeshPtr StandMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    PlacedBox(b, Colour::Bytes(70, 72, 80), {}, {1.5f, 1, 1.5f});
    PlacedBox(b, kKerbRed, {0, 0.48f, 0}, {1.56f, 0.08f, 1.56f});
    PlacedBox(b, Colour::Bytes(160, 160, 166), {0, 0.75f, 0}, {0.2f, 0.5f, 0.2f});
    return b.BuildShared();
  }();
  return mesh;
}

host::MeshPtr DisplayTyreMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    const Colour tyre = Colour::Bytes(30, 30, 32), rim = Colour::Bytes(210, 214, 220);
    for (float side : {-1.0f, 1.0f}) b.Wheel(0.75f, 0.42f, 0.48f, tyre, rim, 6, 24, side);
    return b.BuildShared();
  }();
  return mesh;
}

// Its object's middle stands 1 above the ground.
host::MeshPtr SpeakerMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    PlacedBox(b, Colour::Bytes(40, 40, 44), {0, -0.05f, 0}, {1.2f, 1.9f, 0.8f});
    const Quat face = Quat::AngleAxis(90, Vec3::Right());
    for (auto [y, r] : {std::pair{0.45f, 0.22f}, std::pair{-0.3f, 0.4f}}) {
      b.Paint(Colour::Bytes(90, 90, 96));
      b.Place({0, y, -0.41f}, face);
      b.Cylinder(r, 0.04f, 14);
    }
    return b.BuildShared();
  }();
  return mesh;
}

// A glowing ring on the ground, a cage of light above it and a marker floating on top. The
// marker object's middle stands 3 above the ground.
host::MeshPtr MarkerMesh() {
  static const host::MeshPtr mesh = [] {
    MeshBuilder b;
    const Colour gold = Colour::Bytes(255, 206, 40), pale = Colour::Bytes(255, 236, 150);
    b.Paint(gold);
    b.Place({0, -2.85f, 0});
    b.Ring(3.2f, 0.3f, 32, 4);
    b.Paint(pale);
    b.Place({0, 2.6f, 0});
    b.Ring(3.0f, 0.12f, 32, 4);
    for (int i = 0; i < 8; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 8;
      PlacedBox(b, pale, {3.1f * std::sin(a), -0.15f, 3.1f * std::cos(a)}, {0.12f, 5.5f, 0.12f});
    }
    b.Paint(gold);
    b.Place({0, 4.6f, 0}, Quat::Identity(), {1, 1.6f, 1});
    b.Sphere(0.8f, 2, 4);
    return b.BuildShared();
  }();
  return mesh;
}

void DressProps(SceneObject& world) {
  SceneObject* props = world.Find("Props");
  if (props == nullptr) return;
  for (SceneObject* o : props->children()) {
    if (o->Get<enable_object>()) {
      const host::BoxCollider* box = o->Get<host::BoxCollider>();
      const bool crate = box && box->size().x > 1;
      Show(*o, crate ? CrateMesh() : ConeMesh(), LitPaint(), false);  // they are knocked about
    } else if (o->Get<DestroyCubes>()) {
      Show(*o, BarrierMesh(), LitPaint(), true);
    } else if (o->Get<testtest>()) {
      Show(*o, SignMesh(), LitPaint(), true);
    } else if (o->Get<testsound>()) {
      Show(*o, SpeakerMesh(), LitPaint(), true);
    } else if (SceneObject* tyre = o->Find("Tyre"); tyre && tyre->Get<roation_reifen>()) {
      Show(*o, StandMesh(), LitPaint(), true);
      Show(*tyre, DisplayTyreMesh(), LitPaint(), false);
    }
  }
}

void DressMarkers(SceneObject& world) {
  for (SceneObject* o : world.children())
    if (o->Get<unvissible_this>()) Show(*o, MarkerMesh(), GlowPaint(), false);
}

struct LandMeshes {
  host::MeshPtr land, fronts, sea;
};

LandMeshes MakeLand(const WorldMap& map) {
  const Land land(map);
  const RoadLookup roads(map.roads);
  // The ground stays in one mesh with what stands on it: a mesh of its own would double the
  // draws of every cell in view to spare the sun's picture a few near cells.
  MeshBuilder b;
  AddGround(b, land, roads);
  for (int r = 0; r < static_cast<int>(map.roads.size()); ++r) AddRoad(b, map, roads, r);
  AddStartLine(b, map, "Arena circuit", world::kRaceArena.position);
  MeshBuilder sea;
  AddSea(sea, b, land);
  AddTrees(b, land, roads);
  MeshBuilder fronts;
  AddBuildings(fronts, b, map);
  AddRamps(b, map);
  return {b.BuildShared(), fronts.BuildShared(), sea.BuildShared()};
}

}  // namespace

void BuildWorldLook(host::Engine& engine, SceneObject& world, const WorldMap& map) {
  // The same map every load: the land is made once.
  static const WorldMap* made_for = nullptr;
  static LandMeshes land;
  if (made_for != &map) {
    land = MakeLand(map);
    made_for = &map;
  }
  Show(engine.CreateObject("Land", &world), land.land, LitPaint(), true);
  Show(engine.CreateObject("City fronts", &world), land.fronts, FacadePaint(), true);
  Show(engine.CreateObject("Sea surface", &world), land.sea, WaterPaint(), true);
  DressProps(world);
  DressMarkers(world);
}

}  // namespace content
