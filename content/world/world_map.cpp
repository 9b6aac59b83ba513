#include "content/world/world_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {
namespace {

using host::Vec3;

constexpr float kNoHeight = std::numeric_limits<float>::quiet_NaN();

// Ground heights under each map area's start: its spawn point stands a little above the road.
constexpr float kSpawnClearance = 0.6f;
float GroundUnder(const world::SpawnPoint& s) { return s.position.y - kSpawnClearance; }
const float kWaterfrontLevel = GroundUnder(world::kWaterfront);
const float kMountainLevel = GroundUnder(world::kMountain);
const float kCityLevel = GroundUnder(world::kCity);
const float kAirportLevel = GroundUnder(world::kAirport);
const float kArenaLevel = GroundUnder(world::kRaceArena);

// Around most of the world the land lies at this height; the sea is lower.
constexpr float kPlainLevel = -8;

// The ground grid.
constexpr float kGroundX0 = -2200, kGroundZ0 = -1000, kGroundX1 = 1200, kGroundZ1 = 1120;
constexpr float kGroundSpacing = 10;

// A road as written in the tables: corner points (x, z) and heights; a missing height
// (kNoHeight) is taken from its neighbours by distance along the road.
struct RoadPlan {
  const char* name;
  float width;
  bool closed;
  float corner_radius;
  std::vector<Vec3> points;  // (x, height, z)
};

Vec3 P(float x, float z, float height = kNoHeight) { return {x, height, z}; }
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
float Heading(Vec3 from, Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * host::kRadToDeg;
}
Vec3 Direction(float heading) {
  return {std::sin(heading * host::kDegToRad), 0, std::cos(heading * host::kDegToRad)};
}
// To the right of `heading` on the ground.
Vec3 RightOf(float heading) {
  return {std::cos(heading * host::kDegToRad), 0, -std::sin(heading * host::kDegToRad)};
}
float Smoothstep(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Fills missing heights by distance along the road between the known ones.
void ResolveHeights(std::vector<Vec3>& pts) {
  std::vector<float> along{0};
  for (size_t i = 1; i < pts.size(); ++i)
    along.push_back(along.back() + host::Distance(Flat(pts[i - 1]), Flat(pts[i])));
  for (size_t i = 0; i < pts.size(); ++i) {
    if (!std::isnan(pts[i].y)) continue;
    size_t a = i, b = i;
    while (a > 0 && std::isnan(pts[a].y)) --a;
    while (b + 1 < pts.size() && std::isnan(pts[b].y)) ++b;
    float ha = pts[a].y, hb = pts[b].y;
    if (std::isnan(ha)) ha = hb;
    if (std::isnan(hb)) hb = ha;
    float span = along[b] - along[a];
    float t = span > 0 ? (along[i] - along[a]) / span : 0;
    pts[i].y = ha + (hb - ha) * t;
  }
}

// Corners become curves of about `radius`, sampled every few units; heights follow along.
std::vector<Vec3> RoundCorners(const std::vector<Vec3>& pts, bool closed, float radius) {
  const size_t n = pts.size();
  if (n < 3 || radius <= 0) return pts;
  std::vector<Vec3> out;
  for (size_t i = 0; i < n; ++i) {
    bool end = !closed && (i == 0 || i + 1 == n);
    if (end) {
      out.push_back(pts[i]);
      continue;
    }
    Vec3 prev = pts[(i + n - 1) % n], at = pts[i], next = pts[(i + 1) % n];
    Vec3 d1 = Flat(at - prev), d2 = Flat(next - at);
    float l1 = host::Length(d1), l2 = host::Length(d2);
    if (l1 <= 0 || l2 <= 0) {
      out.push_back(at);
      continue;
    }
    d1 = d1 / l1;
    d2 = d2 / l2;
    float turn = std::acos(std::clamp(host::Dot(d1, d2), -1.0f, 1.0f));
    if (turn < 2 * host::kDegToRad) {
      out.push_back(at);
      continue;
    }
    float t = std::min({radius * std::tan(turn / 2), 0.45f * l1, 0.45f * l2});
    Vec3 a = at - (at - prev) * (t / l1);
    Vec3 b = at + (next - at) * (t / l2);
    constexpr int kArcPoints = 10;
    for (int k = 0; k <= kArcPoints; ++k) {
      float s = static_cast<float>(k) / kArcPoints;
      out.push_back(a * ((1 - s) * (1 - s)) + at * (2 * s * (1 - s)) + b * (s * s));
    }
  }
  if (closed) out.push_back(out.front());
  return out;
}

// No two points further apart than kRoadStep.
std::vector<Vec3> Resample(const std::vector<Vec3>& pts) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) {
      out.push_back(pts[0]);
      continue;
    }
    Vec3 a = pts[i - 1], b = pts[i];
    float len = host::Distance(Flat(a), Flat(b));
    if (len < 1e-3f) continue;
    int parts = std::max(1, static_cast<int>(std::ceil(len / kRoadStep)));
    for (int k = 1; k <= parts; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / parts));
  }
  return out;
}

Road MakeRoad(const RoadPlan& plan) {
  std::vector<Vec3> pts = plan.points;
  ResolveHeights(pts);
  Road road;
  road.name = plan.name;
  road.width = plan.width;
  road.closed = plan.closed;
  road.points = Resample(RoundCorners(pts, plan.closed, plan.corner_radius));
  return road;
}

// The point of `route` nearest to (x, z), by index.
size_t NearestIndex(const std::vector<Vec3>& route, Vec3 p) {
  size_t best = 0;
  float d = std::numeric_limits<float>::max();
  for (size_t i = 0; i < route.size(); ++i) {
    float di = host::Distance(Flat(route[i]), Flat(p));
    if (di < d) {
      d = di;
      best = i;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The tables.

// Corners of the race arena's two circuits: rectangles whose first side runs through the arena
// start along its heading, turning right.
std::vector<Vec3> ArenaRectangle(float ahead, float behind, float across) {
  const Vec3 s = Flat(world::kRaceArena.position);
  const float h = world::kRaceArena.angles.y;
  const Vec3 f = Direction(h), r = RightOf(h);
  const float y = kArenaLevel;
  auto at = [&](Vec3 v) { return Vec3{v.x, y, v.z}; };
  const Vec3 c1 = s + f * ahead;
  const Vec3 c2 = c1 + r * across;
  const Vec3 c3 = c2 - f * (ahead + behind);
  const Vec3 c0 = s - f * behind;
  return {at(s), at(c1), at(c2), at(c3), at(c0)};
}

std::vector<RoadPlan> RoadSpecs() {
  const float w = kWaterfrontLevel, c = kCityLevel, a = kAirportLevel, m = kMountainLevel,
              r = kArenaLevel;
  const Vec3 ws = world::kWaterfront.position;
  std::vector<RoadPlan> plans = {
      // The waterfront: the promenade along the quay and the streets behind it, as one loop
      // from the start, and the promenade on to the drag-race barrier.
      {"Waterfront loop",
       14,
       true,
       20,
       {P(ws.x, ws.z, w), P(-307, -742, w), P(-307, -520, w), P(-950, -520, w), P(-950, -742, w)}},
      {"Promenade east", 14, false, 0, {P(-307, -742, w), P(-190, -742, w)}},
      {"Waterfront to city", 14, false, 0, {P(-307, -520, w), P(-307, -451, c)}},
      // The airport: the runway, and the taxiway round from its east end.
      {"Runway", 45, false, 0, {P(-1440, -203, a), P(-2080, -203, a)}},
      {"Airport loop",
       20,
       true,
       25,
       {P(world::kAirport.position.x, world::kAirport.position.z, a), P(-2018, -203, a),
        P(-2018, -103, a), P(-1468, -103, a), P(-1468, -203, a)}},
      {"City to airport",
       12,
       false,
       40,
       {P(-507, -151, c), P(-700, -151), P(-1000, -170), P(-1300, -130), P(-1420, -140, a),
        P(-1468, -150, a)}},
      // The mountain road: from the city past the mountain start, up in bends to the arena.
      {"City to mountain",
       12,
       false,
       40,
       {P(-107, -51, c), P(-40, -51, c), P(150, -20), P(300, 60), P(456.7f, 121.3f, m)}},
      {"Mountain road",
       12,
       false,
       30,
       {P(456.7f, 121.3f, m), P(world::kMountain.position.x, world::kMountain.position.z, m),
        P(321, 294), P(240, 400), P(200, 540), P(280, 660), P(420, 700), P(440, 820), P(330, 900),
        P(400, 1000), P(510, 980, r), P(614, 908, r)}},
  };
  // The race arena: the circuit and the count-up course's infield loop.
  plans.push_back({"Arena circuit", 16, true, 30, ArenaRectangle(250, 200, 250)});
  plans.push_back({"Arena infield", 14, true, 20, ArenaRectangle(120, 80, 120)});
  // The city: a grid of streets 100 units apart.
  const float xs[] = {-507, -407, -307, -207, -107};
  const float zs[] = {-451, -351, -251, -151, -51, 49};
  static const char* kStreetNames[] = {"Street 1", "Street 2", "Street 3", "Street 4",
                                       "Street 5", "Street 6", "Avenue 1", "Avenue 2",
                                       "Avenue 3", "Avenue 4", "Avenue 5"};
  int k = 0;
  for (float z : zs)
    plans.push_back({kStreetNames[k++], 14, false, 0, {P(xs[0], z, c), P(xs[4], z, c)}});
  for (float x : xs)
    plans.push_back({kStreetNames[k++], 14, false, 0, {P(x, zs[0], c), P(x, zs[5], c)}});
  return plans;
}

std::vector<Pad> Pads() {
  return {
      {"Waterfront", -1000, -770, -180, -500, kWaterfrontLevel},
      {"City", -560, -480, -50, 100, kCityLevel},
      {"Airport", -2120, -300, -1420, 0, kAirportLevel},
      {"Race arena", 510, 500, 1090, 1040, kArenaLevel},
      // Level ground round the mountain's mission marker.
      {"Mountain lay-by", 395, 205, 430, 240, kMountainLevel},
  };
}

std::vector<WaterArea> Water() { return {{"Sea", -1100, -1000, -150, -776, -8, -16}}; }

// Hills of the mountain: (x, z, height, width).
struct Hill {
  float x, z, height, width;
};
constexpr Hill kHills[] = {
    {120, 420, 45, 90}, {350, 480, 55, 80},   {140, 760, 60, 110},
    {560, 380, 35, 90}, {300, 1080, 40, 100},
};

std::vector<Block> CityBuildings() {
  std::vector<Block> out;
  const float xs[] = {-507, -407, -307, -207, -107};
  const float zs[] = {-451, -351, -251, -151, -51, 49};
  int n = 0;
  for (int i = 0; i + 1 < 5; ++i)
    for (int j = 0; j + 1 < 6; ++j) {
      // The block north-east of the city start is a square with the mission's marker.
      if (xs[i] == -307 && zs[j] == -251) continue;
      for (int q = 0; q < 4; ++q) {
        float cx = xs[i] + 50 + (q % 2 == 0 ? -21 : 21);
        float cz = zs[j] + 50 + (q / 2 == 0 ? -21 : 21);
        // Heights vary from block to block, the same in every run.
        unsigned hash = static_cast<unsigned>(i * 73856093 ^ j * 19349663 ^ q * 83492791);
        float height = 12 + static_cast<float>(hash % 49);
        out.push_back({"Building " + std::to_string(++n), {cx, kCityLevel, cz}, {34, height, 34}});
      }
    }
  return out;
}

std::vector<Block> OtherBuildings() {
  std::vector<Block> out;
  for (int i = 0; i < 3; ++i)
    out.push_back({"Hangar " + std::to_string(i + 1),
                   {-1650.0f - 120.0f * i, kAirportLevel, -45},
                   {60, 22, 50}});
  out.push_back({"Control tower", {-1570, kAirportLevel, -40}, {10, 35, 10}});
  for (int i = 0; i < 4; ++i)
    out.push_back({"Warehouse " + std::to_string(i + 1),
                   {-850.0f + 150.0f * i, kWaterfrontLevel, -630},
                   {80, 14, 50}});
  return out;
}

std::vector<Block> Ramps() {
  const Vec3 s = Flat(world::kRaceArena.position);
  const float h = world::kRaceArena.angles.y;
  const Vec3 f = Direction(h), r = RightOf(h);
  std::vector<Block> out;
  const float along[] = {50, -150};
  for (int i = 0; i < 2; ++i) {
    Vec3 at = s + f * along[i] + r * 185;
    out.push_back(
        {"Ramp " + std::to_string(i + 1), {at.x, kArenaLevel, at.z}, {10, 1, 18}, h, -12});
  }
  return out;
}

std::vector<Prop> Props() {
  const float w = kWaterfrontLevel, c = kCityLevel;
  std::vector<Prop> out;
  // Crates across the promenade past the waterfront loop, then the barrier to the drag race.
  for (float z : {-746.0f, -744.0f, -742.0f, -740.0f, -738.0f})
    out.push_back({PropKind::kCrate, {-270, w, z}, 90});
  out.push_back({PropKind::kDragBarrier, {-215, w, -742}, 90});
  // Cones in the city square.
  for (int i = 0; i < 6; ++i) out.push_back({PropKind::kCone, {-290.0f + 12.0f * i, c, -200}, 0});
  out.push_back({PropKind::kPinnedSign, {-280, c, -170}, 180});
  out.push_back({PropKind::kTyreDisplay, {-700, w, -700}, 0});
  out.push_back({PropKind::kSoundRig, {-760, w, -700}, 0});
  return out;
}

// The mission marker of each map stands off the road beside the start, so a car put at the
// start does not touch it and one driving on along the road passes it.
Vec3 MarkerBeside(const world::SpawnPoint& s, float side, float ahead, float ground) {
  const float h = s.angles.y;
  Vec3 at = Flat(s.position) + Direction(h) * ahead + RightOf(h) * side;
  return {at.x, ground, at.z};
}

std::vector<Vec3> CourseOf(const std::vector<Road>& roads, const char* name) {
  for (const Road& r : roads)
    if (r.name == name) return r.points;
  return {};
}

// ---------------------------------------------------------------------------------------------
// The ground.

struct Anchor {
  float x, z, h;
};

// Road segments by cells of the ground, to find the nearest road quickly.
class RoadIndex {
 public:
  explicit RoadIndex(const std::vector<Road>& roads) : grid_(roads, 50) {}

  // The nearest road within `reach` of (x, z).
  RoadHit Nearest(float x, float z, float reach) const {
    RoadHit best;
    float best_d = reach;
    const int span = static_cast<int>(std::ceil(reach / grid_.cell()));
    grid_.Search(x, z, span, [&](const RoadGrid::Near& n) {
      const float d = std::sqrt(n.dx * n.dx + n.dz * n.dz);
      // Ties go to the road listed first.
      if (d < best_d) {
        best_d = d;
        best = {n.road, d, n.a.y + (n.b.y - n.a.y) * n.t};
      }
      return false;
    });
    return best;
  }

 private:
  RoadGrid grid_;
};

float DistanceOutside(const Pad& p, float x, float z) {
  float dx = std::max({p.x0 - x, 0.0f, x - p.x1});
  float dz = std::max({p.z0 - z, 0.0f, z - p.z1});
  return std::sqrt(dx * dx + dz * dz);
}

// Blending distances: pads fall to the land around them over this much, roads keep their own
// height a little past their edge and then fall to the land.
constexpr float kPadBlend = 60;
constexpr float kRoadShoulder = 4;
constexpr float kRoadBlend = 30;

HeightField MakeGround(const WorldMap& map, const RoadIndex& index) {
  // The land far from everything: a weighted mean of the heights of the roads and flat grounds
  // nearby, and of the plain at the world's edge.
  std::vector<Anchor> anchors;
  for (const Road& r : map.roads)
    for (size_t i = 0; i < r.points.size(); i += 10)
      anchors.push_back({r.points[i].x, r.points[i].z, r.points[i].y});
  for (const Pad& p : map.pads) {
    anchors.push_back({(p.x0 + p.x1) / 2, (p.z0 + p.z1) / 2, p.height});
    for (float x : {p.x0, p.x1})
      for (float z : {p.z0, p.z1}) anchors.push_back({x, z, p.height});
  }
  for (float x = kGroundX0; x <= kGroundX1; x += 200) {
    anchors.push_back({x, kGroundZ0 - 200, kPlainLevel});
    anchors.push_back({x, kGroundZ1 + 200, kPlainLevel});
  }
  for (float z = kGroundZ0; z <= kGroundZ1; z += 200) {
    anchors.push_back({kGroundX0 - 200, z, kPlainLevel});
    anchors.push_back({kGroundX1 + 200, z, kPlainLevel});
  }

  HeightField g;
  g.x0 = kGroundX0;
  g.z0 = kGroundZ0;
  g.spacing = kGroundSpacing;
  g.columns = static_cast<int>((kGroundX1 - kGroundX0) / kGroundSpacing) + 1;
  g.rows = static_cast<int>((kGroundZ1 - kGroundZ0) / kGroundSpacing) + 1;
  g.heights.resize(static_cast<size_t>(g.rows) * g.columns);
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.columns; ++j) {
      const float x = g.x0 + j * g.spacing, z = g.z0 + i * g.spacing;
      double sum = 0, weights = 0;
      for (const Anchor& a : anchors) {
        double dx = a.x - x, dz = a.z - z;
        double w = 1.0 / (dx * dx + dz * dz + 2500.0);
        w *= w;
        sum += w * a.h;
        weights += w;
      }
      float h = static_cast<float>(sum / weights);
      for (const Hill& hill : kHills) {
        float dx = x - hill.x, dz = z - hill.z;
        h += hill.height * std::exp(-(dx * dx + dz * dz) / (2 * hill.width * hill.width));
      }
      for (const Pad& p : map.pads) {
        float d = DistanceOutside(p, x, z);
        if (d < kPadBlend) h = p.height + (h - p.height) * Smoothstep(0, kPadBlend, d);
      }
      RoadHit road = index.Nearest(x, z, 60);
      if (road.road >= 0) {
        float half = map.roads[road.road].width / 2;
        float t =
            Smoothstep(half + kRoadShoulder, half + kRoadShoulder + kRoadBlend, road.distance);
        h = road.height + (h - road.height) * t;
      }
      for (const WaterArea& sea : map.water)
        if (x >= sea.x0 && x <= sea.x1 && z >= sea.z0 && z <= sea.z1) h = sea.bed;
      g.heights[static_cast<size_t>(i) * g.columns + j] = h;
    }
  return g;
}

std::vector<Junction> FindJunctions(const WorldMap& map) {
  std::vector<Junction> out;
  for (int r = 0; r < static_cast<int>(map.roads.size()); ++r)
    for (const Vec3& p : map.roads[r].points)
      for (int other = 0; other < static_cast<int>(map.roads.size()); ++other) {
        if (other == r) continue;
        // A point of this road on the centre line of another road.
        const auto& pts = map.roads[other].points;
        bool on = false;
        for (size_t i = 0; i + 1 < pts.size() && !on; ++i) {
          Vec3 a = pts[i], b = pts[i + 1];
          float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
          float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f)
                             : 0.0f;
          float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
          on = ex * ex + ez * ez < 0.25f;
        }
        if (!on) continue;
        auto near = std::find_if(out.begin(), out.end(), [&](const Junction& j) {
          return host::Distance(Flat(j.point), Flat(p)) < 15;
        });
        if (near == out.end()) {
          out.push_back({p, {r, other}});
        } else {
          for (int id : {r, other})
            if (std::find(near->roads.begin(), near->roads.end(), id) == near->roads.end())
              near->roads.push_back(id);
        }
      }
  return out;
}

// Every map start, and a point every 150 units along every road, three units up so that a
// box dropped from there clears the car's own height.
std::vector<Place> RespawnPoints(const WorldMap& map) {
  constexpr float kLift = 3;
  std::vector<Place> out;
  for (const world::SpawnPoint& s : world::kSpawnPoints)
    out.push_back({std::string("Start ") + s.map, s.position + Vec3{0, kLift, 0}, s.angles.y});
  for (const Road& r : map.roads) {
    float along = 0;
    for (size_t i = 1; i < r.points.size(); ++i) {
      along += host::Distance(Flat(r.points[i - 1]), Flat(r.points[i]));
      if (along < 150) continue;
      along = 0;
      out.push_back({r.name + " " + std::to_string(out.size()), r.points[i] + Vec3{0, kLift, 0},
                     Heading(r.points[i - 1], r.points[i])});
    }
  }
  return out;
}

WorldMap Generate() {
  WorldMap map;
  for (const RoadPlan& plan : RoadSpecs()) map.roads.push_back(MakeRoad(plan));
  map.pads = Pads();
  map.water = Water();
  map.buildings = CityBuildings();
  for (Block& b : OtherBuildings()) map.buildings.push_back(std::move(b));
  map.ramps = Ramps();
  map.props = Props();

  const std::vector<Vec3>& mountain_road = CourseOf(map.roads, "Mountain road");
  size_t from = NearestIndex(mountain_road, world::kMountain.position);
  size_t to = NearestIndex(mountain_road, P(440, 820));
  std::vector<Vec3> mountain_course(mountain_road.begin() + static_cast<long>(from),
                                    mountain_road.begin() + static_cast<long>(to) + 1);
  std::vector<Vec3> city_course = Resample(
      RoundCorners({P(-307, -251, kCityLevel), P(-307, -51, kCityLevel), P(-107, -51, kCityLevel),
                    P(-107, -351, kCityLevel), P(-407, -351, kCityLevel), P(-407, -251, kCityLevel),
                    P(-307, -251, kCityLevel)},
                   false, 12));

  map.areas = {
      {MapArea::kWaterfront, world::kWaterfront,
       MarkerBeside(world::kWaterfront, -25, 15, kWaterfrontLevel),
       CourseOf(map.roads, "Waterfront loop")},
      {MapArea::kMountain, world::kMountain, MarkerBeside(world::kMountain, 25, 10, kMountainLevel),
       mountain_course},
      {MapArea::kCity, world::kCity, MarkerBeside(world::kCity, 45, 25, kCityLevel), city_course},
      {MapArea::kAirport, world::kAirport, MarkerBeside(world::kAirport, 40, 30, kAirportLevel),
       CourseOf(map.roads, "Airport loop")},
      {MapArea::kRaceArena, world::kRaceArena, MarkerBeside(world::kRaceArena, 25, 10, kArenaLevel),
       CourseOf(map.roads, "Arena circuit")},
  };
  map.count_up = CourseOf(map.roads, "Arena infield");

  RoadIndex index(map.roads);
  map.ground = MakeGround(map, index);
  map.junctions = FindJunctions(map);
  map.respawn_points = RespawnPoints(map);
  return map;
}

}  // namespace

float HeightField::At(float x, float z) const {
  float fx = std::clamp((x - x0) / spacing, 0.0f, static_cast<float>(columns - 1));
  float fz = std::clamp((z - z0) / spacing, 0.0f, static_cast<float>(rows - 1));
  int j = std::min(static_cast<int>(fx), columns - 2);
  int i = std::min(static_cast<int>(fz), rows - 2);
  float u = fx - j, v = fz - i;  // u along x (columns), v along z (rows)
  auto h = [&](int r, int c) { return heights[static_cast<size_t>(r) * columns + c]; };
  // Each cell is split along the diagonal from (i + 1, j) to (i, j + 1).
  if (u + v <= 1) return h(i, j) + (h(i, j + 1) - h(i, j)) * u + (h(i + 1, j) - h(i, j)) * v;
  return h(i + 1, j + 1) + (h(i + 1, j) - h(i + 1, j + 1)) * (1 - u) +
         (h(i, j + 1) - h(i + 1, j + 1)) * (1 - v);
}

const WorldMap& OpenWorldMap() {
  static const WorldMap map = Generate();
  return map;
}

RoadHit NearestRoad(const WorldMap& map, float x, float z) {
  RoadHit best;
  float best_d = std::numeric_limits<float>::max();
  for (int r = 0; r < static_cast<int>(map.roads.size()); ++r) {
    const auto& pts = map.roads[r].points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const RoadGrid::Near n = RoadGrid::Project(r, pts[i], pts[i + 1], x, z);
      const float d = std::sqrt(n.dx * n.dx + n.dz * n.dz);
      if (d < best_d) {
        best_d = d;
        best = {r, d, n.a.y + (n.b.y - n.a.y) * n.t};
      }
    }
  }
  return best;
}

RoadGrid::RoadGrid(const std::vector<Road>& roads, float cell) : roads_(roads), cell_(cell) {
  for (int r = 0; r < static_cast<int>(roads.size()); ++r) {
    const auto& pts = roads[static_cast<size_t>(r)].points;
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
      Vec3 a = pts[static_cast<size_t>(i)], b = pts[static_cast<size_t>(i) + 1];
      for (int cx = Cell(std::min(a.x, b.x)); cx <= Cell(std::max(a.x, b.x)); ++cx)
        for (int cz = Cell(std::min(a.z, b.z)); cz <= Cell(std::max(a.z, b.z)); ++cz)
          cells_[Key(cx, cz)].push_back({r, i});
    }
  }
}

RoadGrid::Near RoadGrid::Project(int road, Vec3 a, Vec3 b, float x, float z) {
  const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  const float t =
      len2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  return {road, a, b, t, a.x + dx * t - x, a.z + dz * t - z};
}

RoadGrid::Near RoadGrid::Nearest(const Segment& s, float x, float z) const {
  const auto& pts = road(s.road).points;
  return Project(s.road, pts[static_cast<size_t>(s.index)], pts[static_cast<size_t>(s.index) + 1],
                 x, z);
}

}  // namespace content
