#pragma once

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/math.h"
#include "world/spawn_points.h"

// The open world as data: the ground, the road network, the flat grounds of the map areas, the
// sea, the buildings, ramps and props, and the routes of the missions' courses. The scene
// builder makes colliders from these tables, a renderer can draw from the same tables, and the
// traffic can drive the road network. Everything is generated from the few tables in
// world_map.cpp.
namespace content {

// The five map areas, in the order of their missions' markers.
enum class MapArea { kWaterfront, kMountain, kCity, kAirport, kRaceArena };
inline constexpr int kMapAreaCount = 5;

// A road: a centre line of points (world x, height, z) no more than kRoadStep apart, corners
// rounded, with its width. Two lanes, one each way, each half the width.
struct Road {
  std::string name;
  float width = 12;
  bool closed = false;  // the last point joins the first
  std::vector<host::Vec3> points;
};

// Where roads meet: a point of one road that lies on another one.
struct Junction {
  host::Vec3 point;
  std::vector<int> roads;  // indices into WorldMap::roads
};

// A flat ground at one height: a city's streets and blocks, an airfield, an arena.
struct Pad {
  std::string name;
  float x0, z0, x1, z1;
  float height;
};

// Water: its surface and its bed, over a rectangle.
struct WaterArea {
  std::string name;
  float x0, z0, x1, z1;
  float surface, bed;
};

// A box standing on the ground: buildings, hangars, warehouses; ramps are boxes tilted about
// their own x axis.
struct Block {
  std::string name;
  host::Vec3 base;  // centre of the bottom face, world
  host::Vec3 size;
  float heading = 0;  // degrees about y
  float pitch = 0;    // degrees about the block's own x (ramps)
};

// A prop of the open world, placed on the ground.
enum class PropKind { kCrate, kCone, kTyreDisplay, kPinnedSign, kSoundRig, kDragBarrier };
struct Prop {
  PropKind kind;
  host::Vec3 position;  // on the ground
  float heading = 0;
};

// The ground: heights on a regular grid, row i at z = z0 + i * spacing, column j at
// x = x0 + j * spacing. Triangulated as host::MeshCollider::SetHeightField does.
struct HeightField {
  float x0 = 0, z0 = 0, spacing = 10;
  int rows = 0, columns = 0;
  std::vector<float> heights;

  // The height of the triangulated surface at (x, z); the nearest edge outside the grid.
  float At(float x, float z) const;
};

// A place to start or come back to: on a road, facing along it.
struct Place {
  std::string name;
  host::Vec3 position;
  float heading;  // degrees about y
};

// What each map area adds to the world.
struct AreaPlan {
  MapArea area;
  world::SpawnPoint spawn;
  host::Vec3 marker;               // the mission's start marker stands here, on the ground
  std::vector<host::Vec3> course;  // the countdown course, in driving order from the start
};

struct WorldMap {
  HeightField ground;
  std::vector<Road> roads;
  std::vector<Junction> junctions;
  std::vector<Pad> pads;
  std::vector<WaterArea> water;
  std::vector<Block> buildings;
  std::vector<Block> ramps;
  std::vector<Prop> props;
  std::vector<AreaPlan> areas;        // by MapArea
  std::vector<host::Vec3> count_up;   // the race arena's count-up course
  std::vector<Place> respawn_points;  // where the respawn key may put a car
};

// Points of a centre line are at most this far apart (units).
inline constexpr float kRoadStep = 5;

// The open world, generated on first use.
const WorldMap& OpenWorldMap();

// The nearest road to (x, z): its index, the distance to its centre line and the road height
// there. Returns -1 when there is no road.
struct RoadHit {
  int road = -1;
  float distance = 0;
  float height = 0;
};
RoadHit NearestRoad(const WorldMap& map, float x, float z);

// The roads' segments sorted into square cells of the ground, so that a question about a
// point looks only at the segments near it.
class RoadGrid {
 public:
  RoadGrid(const std::vector<Road>& roads, float cell);

  // A segment near the point asked about, and the point of it nearest to that one.
  struct Near {
    int road;
    host::Vec3 a, b;  // the segment's ends
    float t;          // the nearest point is a + (b - a) t, t in [0, 1]
    float dx, dz;     // from the point asked about to the nearest point, across the ground
  };

  // Shows `visit` every segment in the cells up to `span` cells round (x, z), cell by cell
  // (x, then z) and each cell's segments in the map's order, until it returns true; says
  // whether it did. A segment crossing several cells is shown once for each.
  template <class Visit>
  bool Search(float x, float z, int span, Visit&& visit) const {
    const int cx = Cell(x), cz = Cell(z);
    for (int i = cx - span; i <= cx + span; ++i)
      for (int j = cz - span; j <= cz + span; ++j) {
        auto it = cells_.find(Key(i, j));
        if (it == cells_.end()) continue;
        for (const Segment& s : it->second)
          if (visit(Nearest(s, x, z))) return true;
      }
    return false;
  }

  // The point of the segment a-b (of road `road`) nearest to (x, z) across the ground.
  static Near Project(int road, host::Vec3 a, host::Vec3 b, float x, float z);

  float cell() const { return cell_; }
  const Road& road(int r) const { return roads_[static_cast<size_t>(r)]; }

 private:
  struct Segment {
    int road, index;
  };
  int Cell(float v) const { return static_cast<int>(std::floor(v / cell_)); }
  static long long Key(int x, int z) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z);
  }
  Near Nearest(const Segment& s, float x, float z) const;

  const std::vector<Road>& roads_;
  float cell_;
  std::unordered_map<long long, std::vector<Segment>> cells_;
};

}  // namespace content
