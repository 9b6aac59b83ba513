/*
 * Builds the network cars drive on and answers where a place lies on it. Lanes are lists of
 * points, and a turn across a junction is a lane too, marked with its junction and linked between
 * the lanes it joins. Once everything is added, Finish measures the lanes, sets bend speeds and
 * finds which turns cross. The position queries rely on those measurements, so they come after it.
 * Lanes and junctions are named by their index.
 */
#include "host/traffic/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::traffic {
namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vec3 a, Vec3 b) { return Length(Flat(a - b)); }

// Turn curves are sampled about this often.
constexpr float kTurnStep = 1.5f;

// The distance from `p` to segment a-b on the ground, and where along it (0 to 1).
float ToSegment(Vec3 p, Vec3 a, Vec3 b, float& t) {
  float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
  return std::sqrt(ex * ex + ez * ez);
}

// The segment that holds `along` on `lane`.
size_t SegmentAt(const Lane& lane, float along) {
  // With points at 0, 10 and 20, a value of 10 gives segment 1, and 25 is clamped to segment 1 as
  // well. The lane needs at least two points, or the upper bound would wrap around.
  auto it = std::upper_bound(lane.along.begin(), lane.along.end(), along);
  size_t i = static_cast<size_t>(it - lane.along.begin());
  return std::clamp<size_t>(i == 0 ? 0 : i - 1, 0, lane.points.size() - 2);
}

}  // namespace

// Lanes are only appended, so an index handed out stays valid as more are added.
int RoadGraph::AddLane(std::vector<Vec3> points, float speed_limit, int road) {
  Lane lane;
  lane.points = std::move(points);
  lane.speedLimit = speed_limit;
  lane.road = road;
  lanes_.push_back(std::move(lane));
  return static_cast<int>(lanes_.size()) - 1;
}

int RoadGraph::AddJunction(Vec3 centre, float radius) {
  junctions_.push_back({centre, radius});
  return static_cast<int>(junctions_.size()) - 1;
}

void RoadGraph::Connect(int from, int to) { lanes_[static_cast<size_t>(from)].next.push_back(to); }

// The lanes on both sides need two points each, since their end segments give the directions in
// which the curve leaves and arrives.
int RoadGraph::AddTurn(int from, int to, int junction, float speed_limit) {
  const Lane& a = lane(from);
  const Lane& b = lane(to);
  const Vec3 p0 = a.points.back(), p3 = b.points.front();
  const Vec3 d0 = Normalized(Flat(a.points.back() - a.points[a.points.size() - 2]));
  const Vec3 d1 = Normalized(Flat(b.points[1] - b.points.front()));
  // Handles along both directions make a curve that leaves and joins without a kink; shorter
  // handles for sharper turns keep it off the corner.
  const float span = FlatDistance(p0, p3);
  // The share of the span is 0.55 straight on, 0.475 for a right angle and 0.4 for a full
  // reversal.
  const float handle = span * (0.55f - 0.15f * std::abs(Dot(d0, d1) - 1) / 2);
  const Vec3 p1 = p0 + d0 * handle, p2 = p3 - d1 * handle;
  // A span of 11 gives 13.2 / 1.5 = 8.8, so 9 parts. Short turns still get 6, enough to measure
  // their bend.
  const int parts = std::max(6, static_cast<int>(std::ceil(span * 1.2f / kTurnStep)));
  std::vector<Vec3> points;
  for (int k = 0; k <= parts; ++k) {
    float s = static_cast<float>(k) / parts, u = 1 - s;
    points.push_back(p0 * (u * u * u) + p1 * (3 * u * u * s) + p2 * (3 * u * s * s) +
                     p3 * (s * s * s));
  }
  // Adding the lane may move the lanes in memory, so `a` and `b` must not be used from here on.
  int turn = AddLane(std::move(points), speed_limit, -1);
  lanes_[static_cast<size_t>(turn)].junction = junction;
  lanes_[static_cast<size_t>(turn)].next.push_back(to);
  Connect(from, turn);
  return turn;
}

// Meant to run once, after the last lane and turn: the distances are computed afresh, but
// conflicts are appended to what is there.
void RoadGraph::Finish(float lateral_acceleration, float clearance) {
  for (Lane& lane : lanes_) {
    const size_t n = lane.points.size();
    lane.along.assign(n, 0);
    for (size_t i = 1; i < n; ++i)
      lane.along[i] = lane.along[i - 1] + FlatDistance(lane.points[i], lane.points[i - 1]);
    // Curvature from the turn of the heading over a few units each side of a point.
    std::vector<float> raw(n, lane.speedLimit);
    for (size_t i = 1; i + 1 < n; ++i) {
      // Widens to at least 4 units on each side, or to the lane's end, so closely spaced points do
      // not turn small jitters into sharp bends.
      size_t a = i, b = i;
      while (a > 0 && lane.along[i] - lane.along[a] < 4) --a;
      while (b + 1 < n && lane.along[b] - lane.along[i] < 4) ++b;
      Vec3 d1 = Normalized(Flat(lane.points[i] - lane.points[a]));
      Vec3 d2 = Normalized(Flat(lane.points[b] - lane.points[i]));
      // Rounding can push the dot product slightly past 1, where acos gives no number.
      float turn = std::acos(std::clamp(Dot(d1, d2), -1.0f, 1.0f));
      float span = lane.along[b] - lane.along[a];
      if (turn < 1e-3f || span <= 0) continue;
      // Chords either side of the point turn by half the arc's angle each.
      float curvature = 2 * turn / span;
      // Speed is the root of acceleration times radius. A turn of 0.2 over a span of 8 gives
      // curvature 0.05, radius 20; with an acceleration of 3 that allows about 7.7 units/s.
      raw[i] = std::min(lane.speedLimit, std::sqrt(lateral_acceleration / curvature));
    }
    lane.bend = raw;
  }
  // Turns of one junction cross when their paths come close, unless they leave from the same
  // lane: those follow each other.
  for (size_t i = 0; i < lanes_.size(); ++i) {
    Lane& a = lanes_[i];
    if (a.junction < 0) continue;
    // Goes over every pair in both orders, because each turn keeps its own list of those it
    // conflicts with.
    for (size_t j = 0; j < lanes_.size(); ++j) {
      const Lane& b = lanes_[j];
      if (i == j || b.junction != a.junction) continue;
      if (FlatDistance(a.points.front(), b.points.front()) < 0.5f) continue;
      float nearest = std::numeric_limits<float>::max();
      for (size_t p = 0; p + 1 < a.points.size(); ++p)
        for (size_t q = 0; q + 1 < b.points.size(); ++q) {
          float t;
          nearest = std::min(nearest, ToSegment(a.points[p], b.points[q], b.points[q + 1], t));
        }
      if (nearest < clearance) a.conflicts.push_back(static_cast<int>(j));
    }
  }
}

// Values outside the lane give its first or last point. Two points in the same spot make a span of
// 0, which is not divided by.
Vec3 RoadGraph::PointAt(int index, float along) const {
  const Lane& l = lane(index);
  along = std::clamp(along, 0.0f, l.length());
  size_t i = SegmentAt(l, along);
  float span = l.along[i + 1] - l.along[i];
  float t = span > 0 ? (along - l.along[i]) / span : 0;
  return l.points[i] + (l.points[i + 1] - l.points[i]) * t;
}

// The heading of the whole segment, so it changes in steps at the points rather than smoothly.
Vec3 RoadGraph::DirectionAt(int index, float along) const {
  const Lane& l = lane(index);
  size_t i = SegmentAt(l, std::clamp(along, 0.0f, l.length()));
  return Normalized(Flat(l.points[i + 1] - l.points[i]));
}

LanePlace RoadGraph::Locate(int index, Vec3 p, float hint, float window) const {
  const Lane& l = lane(index);
  size_t first = 0, last = l.points.size() - 2;
  // With a window of 10 and a hint of 30, only the segments holding 20 to 40 are searched. That
  // keeps a car from jumping to another stretch of a lane that passes close to itself. A negative
  // window searches the whole lane.
  if (window >= 0) {
    first = SegmentAt(l, hint - window);
    last = SegmentAt(l, hint + window);
  }
  LanePlace best{index, 0, std::numeric_limits<float>::max()};
  for (size_t i = first; i <= last; ++i) {
    float t;
    float d = ToSegment(p, l.points[i], l.points[i + 1], t);
    if (d < best.distance) {
      best.distance = d;
      best.along = l.along[i] + (l.along[i + 1] - l.along[i]) * t;
    }
  }
  return best;
}

// Turns are passed over, so the result lies on an ordinary lane; its lane index is -1 when there
// is none.
LanePlace RoadGraph::Nearest(Vec3 p) const {
  LanePlace best{-1, 0, std::numeric_limits<float>::max()};
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    if (lanes_[static_cast<size_t>(i)].junction >= 0) continue;
    LanePlace at = Locate(i, p);
    if (at.distance < best.distance) best = at;
  }
  return best;
}

}  // namespace host::traffic
