#pragma once

#include <vector>

#include "host/math.h"

namespace host::traffic {

// One way that a car can drive: the centre line of a lane of a road, or a turn across a
// junction from the end of one lane to the start of another. Points are world positions in
// driving order, a few units apart.
struct Lane {
  std::vector<Vec3> points;
  std::vector<float> along;    // distance from the first point to each point, units
  std::vector<float> bend;     // the speed that the bend allows at each point, units per second
  float speedLimit = 13;       // units per second
  int road = -1;               // the road it belongs to, as the scene numbers them (turns: -1)
  int junction = -1;           // a turn's junction, or -1 for a lane along a road
  std::vector<int> next;       // lanes that may follow at its end; empty at a dead end
  std::vector<int> conflicts;  // turns of the same junction whose paths cross this one

  float length() const { return along.empty() ? 0 : along.back(); }
};

// Where lanes meet: a centre and a radius that holds every turn across it.
struct Junction {
  Vec3 centre;
  float radius = 10;
};

// A place on a lane.
struct LanePlace {
  int lane = -1;
  float along = 0;     // distance from the lane's first point
  float distance = 0;  // from the point asked about to the lane's centre line, on the ground
};

// The road network that the traffic drives: lanes in both directions along the roads and turns
// across the junctions. A scene builds it once and hands it to the traffic.
class RoadGraph {
 public:
  // A lane along `points` (driving order); returns its index.
  int AddLane(std::vector<Vec3> points, float speed_limit, int road);
  int AddJunction(Vec3 centre, float radius);
  // A turn across `junction` from the end of lane `from` to the start of lane `to`: a smooth
  // curve leaving and joining along their directions. Returns its index.
  int AddTurn(int from, int to, int junction, float speed_limit);
  // `to` may follow `from` directly (a lane that continues, or a loop).
  void Connect(int from, int to);

  // Measures the lanes, the speeds their bends allow at `lateral_acceleration` (units/s²),
  // and which turns of a junction cross each other (paths nearer than `clearance` units).
  void Finish(float lateral_acceleration = 3.5f, float clearance = 3.2f);

  const std::vector<Lane>& lanes() const { return lanes_; }
  const Lane& lane(int i) const { return lanes_[static_cast<size_t>(i)]; }
  const std::vector<Junction>& junctions() const { return junctions_; }

  // The point `along` units from the start of `lane` (clamped to the lane) and the direction
  // of travel there (unit, on the ground).
  Vec3 PointAt(int lane, float along) const;
  Vec3 DirectionAt(int lane, float along) const;
  // The nearest place to `p` on `lane`, searched from `hint` (a distance along it) over
  // `window` units each way; the whole lane when `window` is below 0.
  LanePlace Locate(int lane, Vec3 p, float hint = 0, float window = -1) const;
  // The nearest place to `p` on any lane along a road (turns left out).
  LanePlace Nearest(Vec3 p) const;

 private:
  std::vector<Lane> lanes_;
  std::vector<Junction> junctions_;
};

}  // namespace host::traffic
