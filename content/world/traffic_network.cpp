#include "content/world/traffic_network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace content {
namespace {

using host::Vec3;
using host::traffic::RoadGraph;
using host::traffic::WalkGraph;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vec3 a, Vec3 b) { return host::Length(Flat(a - b)); }
Vec3 RightOf(Vec3 d) { return {d.z, 0, -d.x}; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Road ends this close to another road meet it there.
constexpr float kMeetDistance = 12;
// Meeting points this close together are one junction.
constexpr float kSameJunction = 12;
// Lanes stop this far beyond the edge of the widest road of a junction: room for a crossing
// between the stop line and the junction.
constexpr float kStopLineBack = 5.5f;
// Speeds, units per second: city streets, roads between the areas, the arena, turns.
constexpr float kStreetSpeed = 12.5f, kRoadSpeed = 17, kArenaSpeed = 20, kTurnSpeed = 9;

// A polyline measured along its length.
struct Line {
  std::vector<Vec3> points;
  std::vector<float> along;
  bool closed = false;
  float length() const { return along.back(); }

  explicit Line(const Road& r) : points(r.points), closed(r.closed) {
    along.assign(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i)
      along[i] = along[i - 1] + FlatDistance(points[i], points[i - 1]);
  }
  // The nearest point to `p` and its distance along the line.
  float Project(Vec3 p, Vec3& nearest, float& s) const {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      Vec3 a = points[i], b = points[i + 1];
      Vec3 ab = Flat(b - a);
      float len2 = host::Dot(ab, ab);
      float t = len2 > 0 ? std::clamp(host::Dot(Flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
      Vec3 q = a + (b - a) * t;
      float d = FlatDistance(p, q);
      if (d < best) {
        best = d;
        nearest = q;
        s = along[i] + (along[i + 1] - along[i]) * t;
      }
    }
    return best;
  }
  Vec3 At(float s) const {
    s = std::clamp(s, 0.0f, length());
    size_t i = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    i = std::clamp<size_t>(i == 0 ? 0 : i - 1, 0, points.size() - 2);
    float span = along[i + 1] - along[i];
    float t = span > 0 ? (s - along[i]) / span : 0;
    return points[i] + (points[i + 1] - points[i]) * t;
  }
  // The points from s0 to s1; past the end of a closed line it carries on from its start.
  std::vector<Vec3> Piece(float s0, float s1) const {
    std::vector<Vec3> out{At(s0)};
    auto take = [&](float from, float to) {
      for (size_t i = 0; i < points.size(); ++i)
        if (along[i] > from + 0.5f && along[i] < to - 0.5f) out.push_back(points[i]);
    };
    if (s1 >= s0) {
      take(s0, s1);
    } else {
      take(s0, length());
      take(0, s1);
    }
    out.push_back(At(s1));
    return out;
  }
};

// Where two segments of the ground plane cross.
bool Cross(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3& at) {
  const float rx = b.x - a.x, rz = b.z - a.z, sx = d.x - c.x, sz = d.z - c.z;
  const float den = rx * sz - rz * sx;
  if (std::abs(den) < 1e-6f) return false;
  const float t = ((c.x - a.x) * sz - (c.z - a.z) * sx) / den;
  const float u = ((c.x - a.x) * rz - (c.z - a.z) * rx) / den;
  if (t < -1e-4f || t > 1 + 1e-4f || u < -1e-4f || u > 1 + 1e-4f) return false;
  at = a + (b - a) * t;
  return true;
}

// A line offset to the right of its direction of travel by `offset`.
std::vector<Vec3> Offset(const std::vector<Vec3>& pts, float offset) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec3 prev = pts[i == 0 ? 0 : i - 1], next = pts[std::min(i + 1, pts.size() - 1)];
    Vec3 d = host::Normalized(Flat(next - prev));
    out.push_back(pts[i] + RightOf(d) * offset);
  }
  return out;
}

struct Meeting {
  Vec3 point;
  std::vector<int> roads;
  float clear = 0;  // lanes stop this far from it
  int junction = -1;
  std::vector<int> in, out;  // lanes ending and starting here
  std::vector<int> in_piece, out_piece;
};

float SpeedOf(const Road& r) {
  if (StartsWith(r.name, "Street") || StartsWith(r.name, "Avenue") ||
      StartsWith(r.name, "Waterfront"))
    return kStreetSpeed;
  if (StartsWith(r.name, "Arena")) return kArenaSpeed;
  return kRoadSpeed;
}

}  // namespace

bool CarriesTraffic(const Road& road) {
  return road.name != "Runway" && road.name != "Arena infield" && road.name != "Promenade east";
}

std::shared_ptr<RoadGraph> BuildRoadGraph(const WorldMap& map) {
  std::vector<int> used;
  for (int i = 0; i < static_cast<int>(map.roads.size()); ++i)
    if (CarriesTraffic(map.roads[static_cast<size_t>(i)])) used.push_back(i);
  std::vector<Line> lines;
  for (int r : used) lines.emplace_back(map.roads[static_cast<size_t>(r)]);

  // Where roads meet: centre lines that cross, and road ends on or near another road.
  std::vector<Meeting> meetings;
  auto meet = [&](Vec3 p, int a, int b) {
    for (Meeting& m : meetings)
      if (FlatDistance(m.point, p) < kSameJunction) {
        for (int r : {a, b})
          if (std::find(m.roads.begin(), m.roads.end(), r) == m.roads.end()) m.roads.push_back(r);
        return;
      }
    Meeting m;
    m.point = p;
    m.roads = {a, b};
    meetings.push_back(m);
  };
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const auto& p = lines[i].points;
      const auto& q = lines[j].points;
      for (size_t a = 0; a + 1 < p.size(); ++a)
        for (size_t b = 0; b + 1 < q.size(); ++b) {
          if (std::max(p[a].x, p[a + 1].x) < std::min(q[b].x, q[b + 1].x) - 1 ||
              std::min(p[a].x, p[a + 1].x) > std::max(q[b].x, q[b + 1].x) + 1 ||
              std::max(p[a].z, p[a + 1].z) < std::min(q[b].z, q[b + 1].z) - 1 ||
              std::min(p[a].z, p[a + 1].z) > std::max(q[b].z, q[b + 1].z) + 1)
            continue;
          Vec3 at;
          if (Cross(p[a], p[a + 1], q[b], q[b + 1], at))
            meet(at, static_cast<int>(i), static_cast<int>(j));
        }
    }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].closed) continue;
    for (Vec3 end : {lines[i].points.front(), lines[i].points.back()})
      for (size_t j = 0; j < lines.size(); ++j) {
        if (i == j) continue;
        Vec3 nearest;
        float s = 0;
        if (lines[j].Project(end, nearest, s) < kMeetDistance)
          meet(nearest, static_cast<int>(i), static_cast<int>(j));
      }
  }

  auto graph = std::make_shared<RoadGraph>();
  for (Meeting& m : meetings) {
    float widest = 0;
    for (int r : m.roads)
      widest = std::max(widest, map.roads[static_cast<size_t>(used[static_cast<size_t>(r)])].width);
    m.clear = widest / 2 + kStopLineBack;
    m.junction = graph->AddJunction(m.point, m.clear);
  }

  // Each road cut into pieces between its junctions; each piece has a lane each way.
  int piece_count = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const Road& road = map.roads[static_cast<size_t>(used[i])];
    struct Cut {
      float s;
      int meeting;  // -1: the road's own end
    };
    std::vector<Cut> cuts;
    for (size_t m = 0; m < meetings.size(); ++m) {
      const auto& roads = meetings[m].roads;
      if (std::find(roads.begin(), roads.end(), static_cast<int>(i)) == roads.end()) continue;
      Vec3 nearest;
      float s = 0;
      line.Project(meetings[m].point, nearest, s);
      cuts.push_back({s, static_cast<int>(m)});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.s < b.s; });
    std::vector<std::pair<Cut, Cut>> pieces;
    if (line.closed) {
      if (cuts.empty()) {
        // A ring on its own: its lanes follow themselves.
        std::vector<Vec3> pts = line.points;
        const float lane_offset = road.width / 4;
        int forward = graph->AddLane(Offset(pts, lane_offset), SpeedOf(road), used[i]);
        std::reverse(pts.begin(), pts.end());
        int backward = graph->AddLane(Offset(pts, lane_offset), SpeedOf(road), used[i]);
        graph->Connect(forward, forward);
        graph->Connect(backward, backward);
        continue;
      }
      for (size_t k = 0; k < cuts.size(); ++k)
        pieces.push_back({cuts[k], cuts[(k + 1) % cuts.size()]});
    } else {
      std::vector<Cut> all;
      if (cuts.empty() || cuts.front().s > 1) all.push_back({0, -1});
      all.insert(all.end(), cuts.begin(), cuts.end());
      if (cuts.empty() || cuts.back().s < line.length() - 1) all.push_back({line.length(), -1});
      for (size_t k = 0; k + 1 < all.size(); ++k) pieces.push_back({all[k], all[k + 1]});
    }
    for (auto [from, to] : pieces) {
      float s0 =
          from.s + (from.meeting >= 0 ? meetings[static_cast<size_t>(from.meeting)].clear : 0);
      float s1 = to.s - (to.meeting >= 0 ? meetings[static_cast<size_t>(to.meeting)].clear : 0);
      float span = s1 - s0;
      if (line.closed && to.s <= from.s) span += line.length();
      if (span < 4) continue;
      if (line.closed) {
        s0 = std::fmod(s0 + line.length(), line.length());
        s1 = std::fmod(s1 + line.length(), line.length());
      }
      std::vector<Vec3> pts = line.Piece(s0, s1);
      const float lane_offset = road.width / 4;
      const int piece = piece_count++;
      int forward = graph->AddLane(Offset(pts, lane_offset), SpeedOf(road), used[i]);
      std::reverse(pts.begin(), pts.end());
      int backward = graph->AddLane(Offset(pts, lane_offset), SpeedOf(road), used[i]);
      if (from.meeting >= 0) {
        Meeting& m = meetings[static_cast<size_t>(from.meeting)];
        m.out.push_back(forward);
        m.out_piece.push_back(piece);
        m.in.push_back(backward);
        m.in_piece.push_back(piece);
      }
      if (to.meeting >= 0) {
        Meeting& m = meetings[static_cast<size_t>(to.meeting)];
        m.in.push_back(forward);
        m.in_piece.push_back(piece);
        m.out.push_back(backward);
        m.out_piece.push_back(piece);
      }
    }
  }

  // Turns: from every lane into a junction to every lane out of it on another piece, unless it
  // would turn back on itself.
  for (const Meeting& m : meetings)
    for (size_t a = 0; a < m.in.size(); ++a)
      for (size_t b = 0; b < m.out.size(); ++b) {
        if (m.in_piece[a] == m.out_piece[b]) continue;
        const auto& in = graph->lane(m.in[a]).points;
        const auto& out = graph->lane(m.out[b]).points;
        Vec3 d0 = host::Normalized(Flat(in.back() - in[in.size() - 2]));
        Vec3 d1 = host::Normalized(Flat(out[1] - out.front()));
        if (host::Dot(d0, d1) < std::cos(150 * host::kDegToRad)) continue;
        graph->AddTurn(m.in[a], m.out[b], m.junction, kTurnSpeed);
      }
  graph->Finish();
  return graph;
}

std::shared_ptr<WalkGraph> BuildWalkGraph(const WorldMap& map) {
  auto walks = std::make_shared<WalkGraph>();
  auto ground = [&](float x, float z) { return Vec3{x, map.ground.At(x, z), z}; };

  // The city: its streets run along x at fixed z, its avenues along z at fixed x.
  std::vector<float> xs, zs;
  for (const Road& r : map.roads) {
    if (StartsWith(r.name, "Street")) zs.push_back(r.points.front().z);
    if (StartsWith(r.name, "Avenue")) xs.push_back(r.points.front().x);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end());
  const float o = kPavementOffset;
  // Corners of each block's pavement, counter-clockwise from its low corner.
  const int nx = static_cast<int>(xs.size()) - 1, nz = static_cast<int>(zs.size()) - 1;
  std::vector<std::array<int, 4>> corners;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const float x0 = xs[static_cast<size_t>(i)] + o, x1 = xs[static_cast<size_t>(i) + 1] - o;
      const float z0 = zs[static_cast<size_t>(j)] + o, z1 = zs[static_cast<size_t>(j) + 1] - o;
      std::array<int, 4> c = {walks->AddPoint(ground(x0, z0)), walks->AddPoint(ground(x1, z0)),
                              walks->AddPoint(ground(x1, z1)), walks->AddPoint(ground(x0, z1))};
      for (int k = 0; k < 4; ++k)
        walks->Join(c[static_cast<size_t>(k)], c[static_cast<size_t>((k + 1) % 4)]);
      corners.push_back(c);
    }
  auto block = [&](int i, int j) -> const std::array<int, 4>& {
    return corners[static_cast<size_t>(i * nz + j)];
  };
  // Crossings over the avenue between two blocks side by side, and over the street between two
  // blocks one behind the other, at both ends of the blocks' sides.
  for (int i = 0; i + 1 < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      walks->Join(block(i, j)[1], block(i + 1, j)[0], true);
      walks->Join(block(i, j)[2], block(i + 1, j)[3], true);
    }
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j + 1 < nz; ++j) {
      walks->Join(block(i, j)[3], block(i, j + 1)[0], true);
      walks->Join(block(i, j)[2], block(i, j + 1)[1], true);
    }

  // The waterfront: the promenade on the quay side of the loop's long road and the pavement on
  // its land side, with crossings between them.
  const Vec3 start = world::kWaterfront.position;
  const float quay = start.z - o, land = start.z + o;
  const float stops[] = {-925, -850, -650, -450, -335};
  int prev_quay = -1, prev_land = -1;
  for (float x : stops) {
    int q = walks->AddPoint(ground(x, quay));
    int l = walks->AddPoint(ground(x, land));
    if (prev_quay >= 0) {
      walks->Join(prev_quay, q);
      walks->Join(prev_land, l);
    }
    if (x != stops[0] && x != stops[4]) walks->Join(q, l, true);
    prev_quay = q;
    prev_land = l;
  }
  return walks;
}

const std::shared_ptr<const RoadGraph>& OpenWorldRoads() {
  static const std::shared_ptr<const RoadGraph> graph = BuildRoadGraph(OpenWorldMap());
  return graph;
}

const std::shared_ptr<const WalkGraph>& OpenWorldWalks() {
  static const std::shared_ptr<const WalkGraph> walks = BuildWalkGraph(OpenWorldMap());
  return walks;
}

}  // namespace content
