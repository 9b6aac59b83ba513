/*
 * Walks copies of template objects along a graph of paths and keeps them clear of cars. Placing a
 * walker sets its path and its distance along it. Each frame then takes a snapshot of the cars,
 * drops walkers that are gone, moves the rest and poses them. A walker's state decides whether it
 * advances, waits at a kerb, steps aside or lies knocked down. Ground positions are kept in a list
 * parallel to the walkers, which the corridor query reads so that cars can brake for people.
 */
#include "host/traffic/pedestrians.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/colliders.h"
#include "host/engine.h"
#include "host/scene_object.h"

namespace host::traffic {
namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
// Facing +z (0, 0, 1) gives +x (1, 0, 0).
Vec3 RightOf(Vec3 d) { return {d.z, 0, -d.x}; }

// Advances the state on every draw, so one seed repeats the same sequence as long as the draws
// keep their order.
uint64_t Mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A path as walked: from its start to its end in the walking direction.
struct Leg {
  Vec3 a, b, direction;
  float length;
};
// Length and direction are measured on the ground, while both ends keep their heights. A path of
// no length faces +z, which avoids a division by zero.
Leg LegOf(const WalkGraph& g, int path, bool reversed) {
  const WalkGraph::Path& p = g.paths[static_cast<size_t>(path)];
  Leg leg;
  leg.a = g.points[static_cast<size_t>(reversed ? p.to : p.from)];
  leg.b = g.points[static_cast<size_t>(reversed ? p.from : p.to)];
  leg.length = Length(Flat(leg.b - leg.a));
  leg.direction = leg.length > 0 ? Flat(leg.b - leg.a) / leg.length : Vec3{0, 0, 1};
  return leg;
}

// The distance ignores height, but the nearest point keeps it. For a segment from x 0 to 10 and a
// point at x 12, z 3, t is clamped from 1.2 to 1 and the distance is about 3.6.
float ToSegment(Vec3 p, Vec3 a, Vec3 b, Vec3& nearest) {
  Vec3 ab = Flat(b - a);
  float len2 = Dot(ab, ab);
  float t = len2 > 0 ? std::clamp(Dot(Flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
  nearest = a + (b - a) * t;
  return Length(Flat(p - nearest));
}

// Walkers step aside at most this far, units, and at this pace.
constexpr float kAsideMost = 1.8f;
constexpr float kAsidePace = 1.6f;
// A car this fast or faster knocks a walker over; slower, it only nudges.
constexpr float kKnockSpeed = 1.5f;

}  // namespace

bool Pedestrian::onCrossing() const {
  return walks_ != nullptr && path_ >= 0 && walks_->paths[static_cast<size_t>(path_)].crossing;
}

std::vector<Pedestrian*> PedestrianSystem::walkers() const {
  std::vector<Pedestrian*> out;
  for (const Ref<Pedestrian>& w : walkers_)
    if (Pedestrian* p = w.get(); p && !p->destroyed()) out.push_back(p);
  return out;
}

// Returns nullptr when the path or kind does not exist or the template has no Pedestrian. The
// distance is measured from the path's `from` end and clamped to its length.
Pedestrian* PedestrianSystem::Place(int kind, int path, float along) {
  if (!walks || path < 0 || path >= static_cast<int>(walks->paths.size())) return nullptr;
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) return nullptr;
  SceneObject* original = kinds[static_cast<size_t>(kind)].get();
  if (original == nullptr || original->Get<Pedestrian>() == nullptr) return nullptr;
  // Lists each path at both of its end points, so NextPath can find the ways on from either end.
  // It is built on the first placement and again when the number of points differs.
  if (paths_at_.size() != walks->points.size()) {
    paths_at_.assign(walks->points.size(), {});
    for (size_t i = 0; i < walks->paths.size(); ++i) {
      paths_at_[static_cast<size_t>(walks->paths[i].from)].push_back(static_cast<int>(i));
      paths_at_[static_cast<size_t>(walks->paths[i].to)].push_back(static_cast<int>(i));
    }
  }
  SceneObject& copy = engine().Copy(*original, &object());
  copy.SetActiveFlag(true);
  Pedestrian& p = *copy.Get<Pedestrian>();
  p.walks_ = walks.get();
  p.path_ = path;
  p.along_ = std::clamp(along, 0.0f, LegOf(*walks, path, false).length);
  Leg leg = LegOf(*walks, path, false);
  p.ground_ = leg.a + (leg.b - leg.a) * (leg.length > 0 ? p.along_ / leg.length : 0);
  walkers_.emplace_back(p);
  // Pushed together with the walker: the same index has to mean the same person in both lists.
  grounds_.push_back(p.ground_);
  Pose(p);
  return &p;
}

// Returns `reach` itself when nobody is in the corridor, so callers test for a smaller result.
// Someone up to one unit behind the origin still counts, at distance 0.
float PedestrianSystem::NearestInCorridor(Vec3 origin, Vec3 direction, float half_width,
                                          float reach) const {
  float nearest = reach;
  for (size_t i = 0; i < grounds_.size(); ++i) {
    const Vec3 rel = Flat(grounds_[i] - origin);
    const float along = Dot(rel, direction);
    if (along < -1 || along > nearest) continue;
    // Positions date from the last walking frame, so a walker destroyed since then is still listed
    // and has to be skipped here.
    if (Length(rel - direction * along) < half_width && walkers_[i].get() != nullptr)
      nearest = std::max(0.0f, along);
  }
  return nearest;
}

void PedestrianSystem::onStart() {
  rng_ = seed;
  if (!walks || walks->paths.empty() || kinds.empty()) return;
  std::vector<int> pavements;
  for (size_t i = 0; i < walks->paths.size(); ++i)
    if (!walks->paths[i].crossing) pavements.push_back(static_cast<int>(i));
  if (pavements.empty()) return;
  for (int i = 0; i < count; ++i) {
    // Only pavements are drawn from, so nobody starts out in the middle of a crossing.
    const int path = pavements[Mix(rng_) % pavements.size()];
    const int kind = static_cast<int>(Mix(rng_) % kinds.size());
    const float along =
        static_cast<float>(Mix(rng_) % 1000) / 1000.0f * LegOf(*walks, path, false).length;
    if (Pedestrian* p = Place(kind, path, along)) {
      p->reversed_ = Mix(rng_) % 2 == 0;
      // The same spot measured from the other end: 5 along a path of 20 becomes 15.
      if (p->reversed_) p->along_ = LegOf(*walks, path, true).length - p->along_;
      // A factor from 0.85 to 1.149, so that walkers of one kind do not march in step.
      p->walkSpeed *= 0.85f + static_cast<float>(Mix(rng_) % 300) / 1000.0f;
    }
  }
}

// Has to run before the walkers move, since both the crossing check and the knock-down test read
// this snapshot.
void PedestrianSystem::GatherCars() {
  cars_.clear();
  for (RigidBody* body : engine().physics().bodies()) {
    SceneObject& o = body->object();
    if (o.layer() != carLayer || !o.activeInScene()) continue;
    const auto* box = o.Get<BoxCollider>();
    if (box == nullptr) continue;
    cars_.push_back({o.PointToWorld(box->center()), Normalized(Flat(o.forward())),
                     box->size() * 0.5f, body->velocity()});
  }
}

bool PedestrianSystem::CrossingClear(int path) const {
  const Leg leg = LegOf(*walks, path, false);
  for (const CarOutline& car : cars_) {
    Vec3 nearest;
    const float d = ToSegment(car.centre, leg.a, leg.b, nearest);
    // A car on the crossing, moving or not.
    if (d < std::max(car.half.x, car.half.z) + 1) return false;
    const Vec3 v = Flat(car.velocity);
    const float speed = Length(v);
    // Skipping slow cars also keeps the division by speed below away from zero.
    if (speed < 1 || d > crossingLookout) continue;
    // One coming at it: its line of travel meets the crossing.
    const Vec3 to = Flat(nearest - car.centre);
    const Vec3 heading = v / speed;
    if (Dot(heading, to) <= 0) continue;
    // How far the crossing's nearest point lies off the car's line of travel. With a half width of
    // 0.9, anything under 3.9 counts as coming at it.
    const float aside = Length(to - heading * Dot(heading, to));
    if (aside < car.half.x + 3) return false;
  }
  return true;
}

void PedestrianSystem::NextPath(Pedestrian& p) {
  const WalkGraph::Path& now = walks->paths[static_cast<size_t>(p.path_)];
  // The point just reached. Going from point 3 to 7, a next path stored as 9 to 7 starts at its
  // `to` end and is walked reversed.
  const int end = p.reversed_ ? now.from : now.to;
  std::vector<int> options;
  for (int path : paths_at_[static_cast<size_t>(end)])
    if (path != p.path_) options.push_back(path);
  const int next = options.empty() ? p.path_ : options[Mix(rng_) % options.size()];
  p.path_ = next;
  // Walked away from the point it reached; at a dead end that is back the way it came.
  p.reversed_ = walks->paths[static_cast<size_t>(next)].from != end;
  p.along_ = 0;
}

// A knock-down ends the step early. Otherwise threats are settled first, because giving way
// decides whether the walker may advance at all.
void PedestrianSystem::Walk(Pedestrian& p, float dt) {
  if (p.state_ == WalkState::kKnockedDown) {
    p.timer_ -= dt;
    if (p.timer_ <= 0) p.state_ = WalkState::kWalking;  // gets up and walks on
    Pose(p);
    return;
  }
  Leg leg = LegOf(*walks, p.path_, p.reversed_);
  const Vec3 right = RightOf(leg.direction);

  // Hit by a car: knocked over, thrown a little along its way.
  bool threatened = false;
  float away = 0;
  for (const CarOutline& car : cars_) {
    // Taken into the car's own axes below, so a car standing at an angle is tested against its
    // real outline. The height test spares people on another level.
    const Vec3 rel = p.ground_ + Vec3{0, 0.9f, 0} - car.centre;
    const Vec3 car_right = RightOf(car.forward);
    const float x = Dot(rel, car_right), z = Dot(rel, car.forward);
    const float speed = Length(Flat(car.velocity));
    if (std::abs(x) < car.half.x + 0.3f && std::abs(z) < car.half.z + 0.3f &&
        std::abs(rel.y) < car.half.y + 1.2f && speed > kKnockSpeed) {
      p.state_ = WalkState::kKnockedDown;
      p.timer_ = knockedDownSeconds;
      p.fall_ = Flat(car.velocity) / speed;
      // Only the ground position is thrown. The distance along the path stays, so the walker
      // carries on from there once it is up.
      p.ground_ += p.fall_ * 1.2f;
      ++p.knocks_;
      ++knock_downs_;
      Pose(p);
      return;
    }
    // A car coming at it: its line of travel passes close and it gets there soon.
    if (speed < kKnockSpeed) continue;
    // The direction of movement, not of the nose, so a reversing or sliding car threatens too.
    const Vec3 heading = Flat(car.velocity) / speed;
    const Vec3 flat_rel = Flat(p.ground_ - car.centre);
    const float ahead = Dot(flat_rel, heading);
    const float lateral = Dot(flat_rel, RightOf(heading));
    // At 10 units/s with a half length of 2.2, a walker reacts within 2.2 + 3 + 15 = 20.2 units.
    if (ahead > 0 && ahead < car.half.z + 3 + speed * 1.5f &&
        std::abs(lateral) < car.half.x + 1.2f) {
      threatened = true;
      // Out of its line: to whichever side the walker already stands.
      const Vec3 out = RightOf(heading) * (lateral >= 0 ? 1.0f : -1.0f);
      // Turns the car's side into the walker's own left or right, since its sidestep is measured
      // along its own right.
      away = Dot(out, right) >= 0 ? 1.0f : -1.0f;
    }
  }

  if (threatened) {
    p.state_ = WalkState::kGivingWay;
    // Renewed on every threatened frame, so it gives way until 0.8 seconds after the last threat.
    p.timer_ = 0.8f;
    // On a pavement it steps aside; on a crossing it stops where it is.
    if (!p.onCrossing())
      p.aside_goal_ = std::clamp(p.aside_ + away * 1.2f, -kAsideMost, kAsideMost);
  } else if (p.state_ == WalkState::kGivingWay) {
    p.timer_ -= dt;
    if (p.timer_ <= 0) {
      p.state_ = WalkState::kWalking;
      p.aside_goal_ = 0;
    }
  }

  // Giving way halts progress along the path, while the sidestep further down still moves.
  if (p.state_ != WalkState::kGivingWay) {
    // At the kerb of a crossing it waits until no car comes.
    if (p.onCrossing() && p.along_ < 0.3f && !CrossingClear(p.path_)) {
      // Tested again each frame. Beyond the first 0.3 units it no longer waits, so a walker
      // already crossing does not stop for this check.
      p.state_ = WalkState::kWaiting;
    } else {
      p.state_ = WalkState::kWalking;
      p.along_ += p.walkSpeed * (p.onCrossing() ? 1.25f : 1.0f) * dt;
      p.phase_ += dt * p.walkSpeed * 4.5f;
      if (p.along_ >= leg.length) {
        const float over = p.along_ - leg.length;
        NextPath(p);
        leg = LegOf(*walks, p.path_, p.reversed_);
        // The overshoot carries on along a pavement, but a crossing starts at exactly 0. Otherwise
        // a long frame could carry the walker past the kerb test.
        p.along_ = p.onCrossing() ? 0 : over;
      }
    }
  }
  // Moves towards the goal by at most the pace: 0.032 units in a frame of 0.02 seconds.
  p.aside_ += std::clamp(p.aside_goal_ - p.aside_, -kAsidePace * dt, kAsidePace * dt);
  const float t = leg.length > 0 ? std::clamp(p.along_ / leg.length, 0.0f, 1.0f) : 0.0f;
  p.ground_ = leg.a + (leg.b - leg.a) * t + RightOf(leg.direction) * p.aside_;
  Pose(p);
}

void PedestrianSystem::Pose(Pedestrian& p) {
  SceneObject& o = p.object();
  Leg leg = LegOf(*walks, p.path_, p.reversed_);
  const Quat facing = Quat::Euler(0, std::atan2(leg.direction.x, leg.direction.z) * kRadToDeg, 0);
  float swing = 0;
  if (p.state_ == WalkState::kKnockedDown) {
    // Lying along the way it was thrown; the last second it gets up.
    const float lying = std::clamp(p.timer_ / 1.0f, 0.0f, 1.0f) * 85;
    const Vec3 axis = Cross(Vec3::Up(), p.fall_);
    o.SetPosition(p.ground_ + Vec3{0, 0.12f * lying / 85, 0});
    o.SetRotation(Quat::AngleAxis(lying, Length(axis) > 0 ? axis : Vec3::Right()) * facing);
  } else {
    o.SetPosition(p.ground_);
    o.SetRotation(facing);
    // Legs hang straight in the other states, as only walking swings them.
    if (p.state_ == WalkState::kWalking) swing = std::sin(p.phase_) * 28;
  }
  if (SceneObject* l = o.Find("Leg L")) l->SetLocalEulerAngles({swing, 0, 0});
  if (SceneObject* r = o.Find("Leg R")) r->SetLocalEulerAngles({-swing, 0, 0});
}

void PedestrianSystem::onFrame() {
  if (!walks) return;
  const float dt = engine().time().frameTime;
  // With no time passing, the last positions stay in place for the corridor query.
  if (dt <= 0) return;
  GatherCars();
  // Gone walkers have to leave before the loop, which dereferences every handle and rebuilds the
  // positions in the same order.
  walkers_.erase(std::remove_if(walkers_.begin(), walkers_.end(),
                                [](const Ref<Pedestrian>& w) { return w.get() == nullptr; }),
                 walkers_.end());
  grounds_.clear();
  for (const Ref<Pedestrian>& ref : walkers_) {
    Walk(*ref.get(), dt);
    grounds_.push_back(ref->ground_);
  }
}

}  // namespace host::traffic
