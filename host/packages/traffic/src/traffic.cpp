#include "host/traffic/traffic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/colliders.h"
#include "host/engine.h"
#include "host/scene_object.h"

namespace host::traffic {
namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vec3 a, Vec3 b) { return Length(Flat(a - b)); }

constexpr float kGravity = 9.81f;
constexpr float kNoGap = std::numeric_limits<float>::infinity();
// How far ahead a car looks for the car in front, units.
constexpr float kLeaderReach = 120;
// A car keeps at most this far to the right of its lane's centre line to let the player by.
constexpr float kMostAside = 1.8f;
// Below this speed (units/s) a car stands.
constexpr float kStandingSpeed = 0.4f;
// A standing car this near its standing gap to what it waits for (units) does not move up.
constexpr float kCloseEnough = 0.5f;
// A car that has stood on its brake this long (seconds), its body at rest (below this speed,
// units/s and rad/s), is put to sleep.
constexpr float kSettleSeconds = 0.5f;
constexpr float kAtRest = 0.1f;

// The intelligent-driver rule: the acceleration that keeps `gap` to something ahead moving at
// `ahead_speed`, for a car at `v` wanting `v0`.
float Follow(const TrafficCar& c, float v, float v0, float gap, float ahead_speed, float standing) {
  float wanted =
      standing + std::max(0.0f, v * c.timeGap + v * (v - ahead_speed) /
                                                    (2 * std::sqrt(c.acceleration * c.braking)));
  float free = v0 > 0.1f ? std::pow(std::max(v, 0.0f) / v0, 4.0f) : 1.0f;
  float g = std::max(gap, 0.1f);
  return c.acceleration * (1 - free - (wanted / g) * (wanted / g));
}

uint64_t Mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void CollectTagged(SceneObject& o, const std::string& tag, std::vector<ObjectRef>& out) {
  if (o.tag() == tag) out.emplace_back(o);
  for (SceneObject* child : o.children()) CollectTagged(*child, tag, out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The car.

void TrafficCar::onCreate() { Measure(); }

void TrafficCar::Measure() {
  body_ = object().Get<RigidBody>();
  has_body_ = body_.get() != nullptr;
  if (auto* hull = object().Get<BoxCollider>()) {
    half_ = hull->size() * 0.5f;
    hull_centre_ = hull->center();
  }
  std::vector<WheelCollider*> wheels = object().FindAllInSubtree<WheelCollider>(true);
  if (wheels.size() != 4) return;
  auto local = [&](WheelCollider* w) { return object().PointToLocal(w->object().position()); };
  // Front pair first, each pair left to right.
  std::sort(wheels.begin(), wheels.end(), [&](WheelCollider* a, WheelCollider* b) {
    Vec3 la = local(a), lb = local(b);
    if (std::abs(la.z - lb.z) > 0.1f) return la.z > lb.z;
    return la.x < lb.x;
  });
  for (size_t i = 0; i < 4; ++i) wheels_[i] = wheels[i];
  has_wheels_ = true;
  wheel_base_ = std::max(0.5f, local(wheels[0]).z - local(wheels[2]).z);
  wheel_radius_ = wheels[0]->radius;
}

const char* TrafficCar::LostPart() const {
  if (has_body_ && !body_) return body_.field();
  if (has_wheels_)
    for (const Ref<WheelCollider>& wheel : wheels_)
      if (!wheel) return wheel.field();
  return nullptr;
}

void TrafficCar::onCollision(const Contact& contact) {
  if (contact.other.layer() != kCarLayer) return;
  ++car_contacts_;
  const bool player = !player_tag_.empty() && contact.other.tag() == player_tag_;
  if (player) ++player_contacts_;
  // Two traffic cars both hear of their touch: one of them tells.
  const bool both_traffic = contact.other.Get<TrafficCar>() != nullptr;
  if (TrafficSystem* system = system_.get(); system && (!both_traffic || &contact.other < &object()))
    system->NoteContact(player);
}

// ---------------------------------------------------------------------------------------------
// The system.

std::vector<TrafficCar*> TrafficSystem::cars() const {
  std::vector<TrafficCar*> out;
  for (const Ref<TrafficCar>& c : cars_)
    if (TrafficCar* car = c.get(); car && !car->destroyed()) out.push_back(car);
  return out;
}

float TrafficSystem::Random01() {
  return static_cast<float>(Mix(rng_) >> 40) / static_cast<float>(1ull << 24);
}

void TrafficSystem::Prepare() {
  if (!roads || on_lane_.size() == roads->lanes().size()) return;
  rng_ = seed;
  on_lane_.assign(roads->lanes().size(), {});
  holders_.assign(roads->lanes().size(), 0);
  slots_.clear();
  // Places to join: along the roads' lanes, clear of their ends where cars queue and turn.
  for (int i = 0; i < static_cast<int>(roads->lanes().size()); ++i) {
    const Lane& lane = roads->lane(i);
    if (lane.junction >= 0) continue;
    for (float s = 6; s < lane.length() - 16; s += 12) slots_.push_back({i, s});
  }
}

void TrafficSystem::FindPlayers() {
  players_.clear();
  if (playerTag.empty()) return;
  for (SceneObject* root : engine().rootObjects()) CollectTagged(*root, playerTag, players_);
}

SceneObject* TrafficSystem::player() const {
  for (const ObjectRef& p : players_)
    if (SceneObject* o = p.get(); o && o->activeInScene()) return o;
  return nullptr;
}

int TrafficSystem::ChooseNext(int lane) {
  if (lane < 0) return -1;
  const std::vector<int>& next = roads->lane(lane).next;
  if (next.empty()) return -1;
  return next[std::min(next.size() - 1, static_cast<size_t>(Random01() * next.size()))];
}

TrafficCar* TrafficSystem::Spawn(int kind, int lane, float along) {
  Prepare();
  if (!roads || lane < 0 || lane >= static_cast<int>(roads->lanes().size())) return nullptr;
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) return nullptr;
  SceneObject* original = kinds[static_cast<size_t>(kind)].get();
  if (original == nullptr || original->Get<TrafficCar>() == nullptr) return nullptr;
  SceneObject& copy = engine().Copy(*original, &object());
  copy.SetActiveFlag(true);
  TrafficCar& car = *copy.Get<TrafficCar>();
  car.Measure();
  const Vec3 at = roads->PointAt(lane, along);
  const Vec3 d = roads->DirectionAt(lane, along);
  copy.SetEulerAngles({0, std::atan2(d.x, d.z) * kRadToDeg, 0});
  copy.SetPosition(at + Vec3{0, car.rideHeight + 0.1f, 0});
  if (RigidBody* body = car.body_.get()) {
    body->set_velocity({});
    body->set_angularVelocity({});
    body->wheelSubsteps = car.wheelSubsteps;
  }
  car.path_ = {lane, ChooseNext(lane), -1};
  car.path_[2] = ChooseNext(car.path_[1]);
  car.along_ = along;
  car.player_tag_ = playerTag;
  car.system_ = *this;
  cars_.emplace_back(car);
  ++stats_.joined;
  return &car;
}

void TrafficSystem::Remove(TrafficCar& car, Removal why) {
  ++stats_.removed[static_cast<size_t>(why)];
  engine().Destroy(car.object());
  cars_.erase(std::remove_if(cars_.begin(), cars_.end(),
                             [&](const Ref<TrafficCar>& c) { return c.get() == &car; }),
              cars_.end());
}

bool TrafficSystem::Seen(Vec3 p) const {
  const SceneObject* eye = viewer.get();
  if (eye == nullptr) eye = player();
  if (eye == nullptr) return false;
  const Vec3 from = eye->position();
  const Vec3 to = Flat(p - from);
  const float distance = Length(to);
  if (distance > sightDistance) return false;
  if (distance < 25) return true;
  // Wider than any screen's field of view, so a car never pops in at the edge.
  if (Dot(Normalized(Flat(eye->forward())), to / distance) < std::cos(70 * kDegToRad)) return false;
  const Vec3 target = p + Vec3{0, 1.2f, 0};
  const Vec3 ray = target - from;
  CastHit hit;
  return !engine().physics().Raycast(from, ray, hit, Length(ray) - 1, sightLayers);
}

void TrafficSystem::Join(bool anywhere) {
  if (slots_.empty() || kinds.empty()) return;
  const SceneObject* p = player();
  const SceneObject* eye = viewer.get();
  const bool centred = p != nullptr || eye != nullptr;
  const Vec3 centre = p ? p->position() : eye ? eye->position() : Vec3{};
  const float near = anywhere ? 20 : joinNear;
  const float far = anywhere ? std::min(joinFar, keepRadius * 0.9f) : joinFar;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!centred) {
      candidates.push_back(i);
      continue;
    }
    const float d = FlatDistance(roads->PointAt(slots_[i].first, slots_[i].second), centre);
    if (d >= near && d <= far) candidates.push_back(i);
  }
  std::vector<TrafficCar*> alive = cars();
  for (int tries = 0; tries < 40 && !candidates.empty(); ++tries) {
    size_t pick = static_cast<size_t>(Random01() * candidates.size()) % candidates.size();
    auto [lane, along] = slots_[candidates[pick]];
    candidates[pick] = candidates.back();
    candidates.pop_back();
    const Vec3 at = roads->PointAt(lane, along);
    bool clear = true;
    for (TrafficCar* c : alive)
      if (FlatDistance(c->object().position(), at) < 20) clear = false;
    for (const ObjectRef& pl : players_)
      if (SceneObject* o = pl.get();
          o && o->activeInScene() && FlatDistance(o->position(), at) < 25)
        clear = false;
    if (!clear || (!anywhere && Seen(at))) continue;
    const int kind = static_cast<int>(Random01() * kinds.size()) % static_cast<int>(kinds.size());
    if (TrafficCar* car = Spawn(kind, lane, along)) alive.push_back(car);
    return;
  }
}

void TrafficSystem::Fill() {
  Prepare();
  FindPlayers();
  for (int i = 0; i < carCount * 3 && static_cast<int>(cars().size()) < carCount; ++i) Join(true);
}

void TrafficSystem::onStart() {
  Prepare();
  Fill();
}

// Finds the car on its lane from where it stands; it moves on to the next lane past the end.
// Returns how far it is from the lane's centre line.
float TrafficSystem::Track(TrafficCar& car) {
  const Vec3 p = car.object().position();
  float off = 0;
  for (int hop = 0; hop < 3; ++hop) {
    const int lane = car.path_[0];
    LanePlace at = roads->Locate(lane, p, car.along_, 10);
    car.along_ = at.along;
    off = at.distance;
    const float length = roads->lane(lane).length();
    if (at.along < length - 0.05f) break;
    const int next = car.path_[1];
    if (next < 0) {
      car.dead_end_ = true;
      break;
    }
    if (next == lane && roads->Locate(lane, p, 0, 10).distance > at.distance + 0.3f) break;
    if (next != lane && roads->Locate(next, p, 0, 10).distance > at.distance + 0.3f) break;
    car.path_ = {next, car.path_[2], ChooseNext(car.path_[2])};
    car.along_ = 0;
    if (car.requested_ == next) car.requested_ = -1;
  }
  return off;
}

float TrafficSystem::Leader(const TrafficCar& car, float& leader_speed) const {
  float walked = 0;
  for (size_t k = 0; k < 3 && walked < kLeaderReach; ++k) {
    const int lane = car.path_[k];
    if (lane < 0) break;
    const float from = k == 0 ? car.along_ : -1;
    // The lane's list is sorted along it: the first one past `from` that is not this car.
    const std::vector<Occupant>& list = on_lane_[static_cast<size_t>(lane)];
    auto o = std::upper_bound(list.begin(), list.end(), from,
                              [](float s, const Occupant& x) { return s < x.along; });
    while (o != list.end() && o->car == &car) ++o;
    if (o != list.end()) {
      leader_speed = o->car->speed_;
      return walked + o->along - (k == 0 ? car.along_ : 0) - car.half_.z - o->car->half_.z;
    }
    walked += roads->lane(lane).length() - (k == 0 ? car.along_ : 0);
  }
  return kNoGap;
}

Vec3 TrafficSystem::Ahead(const TrafficCar& car, float distance) const {
  float s = car.along_ + distance;
  for (size_t k = 0; k < 3; ++k) {
    const int lane = car.path_[k];
    const float length = roads->lane(lane).length();
    if (s <= length || k == 2 || car.path_[k + 1] < 0)
      return roads->PointAt(lane, s) +
             roads->DirectionAt(lane, length) * std::max(0.0f, s - length);
    s -= length;
  }
  return car.object().position();
}

float TrafficSystem::Cast(TrafficCar& car, Vec3 direction, float reach) {
  // Every other step per car, alternating, halves the cost; in between the last hit is carried
  // on by how far the car has closed on it.
  const float dt = engine().time().physicsStep;
  if ((step_ + car.cast_phase_) % 2 == 1) {
    if (car.obstacle_ >= 0)
      car.obstacle_ -= (car.speed_ - Dot(car.obstacle_velocity_, direction)) * dt;
    return car.obstacle_;
  }
  SceneObject& o = car.object();
  const Vec3 centre = o.PointToWorld(car.hull_centre_) + direction * (car.half_.z + 0.35f);
  const Vec3 half{car.half_.x * 0.85f, car.half_.y * 0.6f, 0.25f};
  CastHit hit;
  car.obstacle_ = -1;
  car.obstacle_is_player_ = false;
  if (engine().physics().BoxCast(centre, half, direction, hit, Quat::LookRotation(direction), reach,
                                 obstacleLayers) &&
      hit.normal.y < 0.55f) {
    car.obstacle_ = hit.distance;
    RigidBody* other = hit.collider ? hit.collider->body() : nullptr;
    car.obstacle_velocity_ = other ? other->velocity() : Vec3{};
    const SceneObject& owner = other ? other->object() : hit.collider->object();
    car.obstacle_is_player_ = !playerTag.empty() && owner.tag() == playerTag;
  }
  return car.obstacle_;
}

void TrafficSystem::Arbitrate() {
  std::fill(holders_.begin(), holders_.end(), 0);
  const double now = engine().time().time;
  std::vector<TrafficCar*> asking;
  for (const Ref<TrafficCar>& ref : cars_) {
    TrafficCar* car = ref.get();
    if (car == nullptr) continue;
    const int here = car->path_[0];
    // On a turn, the car holds it; past it, it lets go once its tail has left the junction.
    if (roads->lane(here).junction >= 0) car->granted_ = here;
    if (car->granted_ >= 0 && car->granted_ != here && car->granted_ != car->path_[1] &&
        !(roads->lane(car->granted_).next.size() == 1 &&
          roads->lane(car->granted_).next[0] == here && car->along_ < car->half_.z * 2 + 1))
      car->granted_ = -1;
    if (car->granted_ >= 0) ++holders_[static_cast<size_t>(car->granted_)];
    const int turn = car->path_[1];
    if (turn < 0 || roads->lane(turn).junction < 0 || car->granted_ == turn) {
      car->requested_ = -1;
      continue;
    }
    const float to_end = roads->lane(here).length() - car->along_;
    const float v = std::max(car->speed_, 0.0f);
    if (to_end > 12 + v * v / (2 * car->braking) + v) continue;
    // Only the first car of a queue asks: no other car on its lane is farther along (the lane's
    // list is sorted along it, so the last one tells).
    const Occupant& last = on_lane_[static_cast<size_t>(here)].back();
    if (last.car != car && last.along > car->along_) continue;
    if (car->requested_ != turn) {
      car->requested_ = turn;
      car->requested_at_ = now;
    }
    asking.push_back(car);
  }
  std::stable_sort(asking.begin(), asking.end(), [](const TrafficCar* a, const TrafficCar* b) {
    return a->requested_at_ < b->requested_at_;
  });
  // The player has the way: no turn of a junction it is in, or about to enter, is given.
  std::vector<char> player_there(roads->junctions().size(), 0);
  if (const SceneObject* p = player()) {
    const RigidBody* body = p->Get<RigidBody>();
    const Vec3 v = body ? Flat(body->velocity()) : Vec3{};
    for (size_t j = 0; j < roads->junctions().size(); ++j) {
      const Junction& junction = roads->junctions()[j];
      const Vec3 to = Flat(junction.centre - p->position());
      const float d = Length(to) - junction.radius - 4;
      const float closing = d > 0 ? Dot(v, to) / std::max(Length(to), 0.1f) : 0;
      if (d <= 0 || (closing > 0 && d < closing * 3)) player_there[j] = 1;
    }
  }
  // First come, first served: a turn is given when nothing that crosses it is held or was asked
  // for earlier, and there is room behind the junction.
  std::vector<char> claimed(holders_.size(), 0);
  for (size_t i = 0; i < holders_.size(); ++i) claimed[i] = holders_[i] > 0;
  for (TrafficCar* car : asking) {
    const int turn = car->requested_;
    const Lane& t = roads->lane(turn);
    bool free = player_there[static_cast<size_t>(t.junction)] == 0;
    for (int c : t.conflicts)
      if (claimed[static_cast<size_t>(c)]) free = false;
    const int out = t.next.empty() ? -1 : t.next[0];
    if (out >= 0)
      for (const Occupant& o : on_lane_[static_cast<size_t>(out)])
        if (o.along - o.car->half_.z < car->half_.z * 2 + car->standingGap + 1) free = false;
    claimed[static_cast<size_t>(turn)] = 1;
    if (!free) continue;
    car->granted_ = turn;
    car->requested_ = -1;
    ++holders_[static_cast<size_t>(turn)];
  }
}

void TrafficSystem::Drive(TrafficCar& car, float dt) {
  SceneObject& o = car.object();
  RigidBody* body = car.body_.get();
  if (body == nullptr || !car.has_wheels_) return;
  const Vec3 forward = o.forward();
  const float v = car.speed_;
  const Lane& here = roads->lane(car.path_[0]);

  // The speed the road allows: the limit, and every bend ahead as braking would meet it.
  float v0 = here.speedLimit * car.speedFactor;
  {
    const float horizon = v * v / (2 * car.braking) + 20;
    float walked = -car.along_;
    for (size_t k = 0; k < 3 && walked < horizon; ++k) {
      const int lane = car.path_[k];
      if (lane < 0) break;
      const Lane& l = roads->lane(lane);
      v0 = std::min(v0, l.speedLimit * car.speedFactor + (k == 0 ? 0.0f : 100.0f));
      for (size_t i = 0; i < l.points.size(); ++i) {
        const float d = walked + l.along[i];
        if (d < 0) continue;
        if (d > horizon) break;
        v0 = std::min(v0, std::sqrt(l.bend[i] * l.bend[i] + 2 * car.braking * 0.7f * d));
      }
      walked += l.length();
    }
  }
  car.wish_ = v0;
  float a = car.acceleration * (1 - std::pow(std::max(v, 0.0f) / std::max(v0, 0.1f), 4.0f));
  float room = kNoGap;  // how much nearer than its standing gap it could get to what holds it
  auto hold_back = [&](float gap, float ahead_speed, float standing) {
    a = std::min(a, Follow(car, v, v0, gap, ahead_speed, standing));
    if (ahead_speed < kStandingSpeed) room = std::min(room, gap - standing);
  };
  // The car ahead on its way.
  float leader_speed = 0;
  const float gap = Leader(car, leader_speed);
  if (gap < kNoGap) hold_back(gap, leader_speed, car.standingGap);
  // A junction not yet given, or the end of a dead end: stop at the lane's end.
  const int next = car.path_[1];
  const float to_end = here.length() - car.along_ - car.half_.z;
  if (next < 0 || (roads->lane(next).junction >= 0 && car.granted_ != next))
    hold_back(to_end, 0, 0.5f);
  // A player's car that comes down its side of the road: it keeps to the right of its lane to
  // let it by.
  float aside = 0;
  bool dodges = false;  // stepping aside is enough to let it by
  if (const SceneObject* p = player()) {
    const Vec3 at = o.PointToLocal(p->position());
    const auto* box = p->Get<BoxCollider>();
    const float clear = car.half_.x + (box ? box->size().x / 2 : 1.0f) + 0.6f;
    const RigidBody* moving = p->Get<RigidBody>();
    const float closing =
        std::max(v, 0.0f) + std::max(0.0f, moving ? -Dot(moving->velocity(), forward) : 0.0f);
    if (at.z > 0 && at.z < std::max(40.0f, closing * 4) && std::abs(at.x) < clear + 1.5f) {
      // Measured from the lane's centre line, where the car means to be.
      const float needed = at.x + car.aside_ + clear;
      aside = std::clamp(needed, 0.0f, kMostAside);
      dodges = needed <= kMostAside;
    }
  }
  car.aside_ += std::clamp(aside - car.aside_, -2.0f * dt, 2.0f * dt);
  // Slower while it stands aside.
  if (car.aside_ > 0.3f) {
    v0 = std::min(v0, 8.0f);
    a = std::min(a, Follow(car, v, v0, kNoGap, 0, 0));
  }
  // Whatever stands in the way: the player, a crash, a prop.
  const float reach = 4 + v * 1.6f + v * v / (2 * car.braking);
  const Vec3 aim = Ahead(car, std::clamp(reach * 0.5f, 4.0f, 14.0f));
  Vec3 direction = Normalized(Flat(aim - o.position()));
  if (Length(direction) < 0.5f) direction = forward;
  direction = Normalized(direction + Vec3{0, forward.y, 0});
  const float hit = Cast(car, direction, reach);
  if (hit >= 0 && !(car.obstacle_is_player_ && dodges))
    hold_back(hit, std::max(0.0f, Dot(car.obstacle_velocity_, direction)), 2);
  if (const PedestrianSystem* walkers = pedestrians.get(); walkers && walkers->isRunning()) {
    const Vec3 front = o.position() + forward * car.half_.z;
    const float person =
        walkers->NearestInCorridor(front, Flat(direction), car.half_.x + 0.7f, reach + 4);
    if (person < reach + 4) hold_back(person, 0, 2.5f);
  }
  a = std::clamp(a, -8.0f, car.acceleration);

  // Wheels: drive or brake for that acceleration, gravity along the slope included.
  const float mass = body->mass();
  const float force = mass * (a + kGravity * forward.y);
  const float r = car.wheel_radius_;
  float motor = 0, brake = 0;
  // Standing as near as it needs to be to what it waits for, it holds rather than creep up the
  // last bit, so it comes to rest (and its body sleeps); it is waiting, not stuck.
  const bool arrived = v < kStandingSpeed && room < kCloseEnough;
  const bool holds = arrived || (v < kStandingSpeed && a < 0.3f);
  if (holds) {
    brake = mass * r * 3;  // standing: hold it
  } else if (force > 0 && a > -0.2f) {
    motor = std::min(force, mass * 4.5f) * r / 2;
  } else {
    brake = std::max(0.0f, -force) * r / 4 + (v < 0 ? mass * r : 0);
  }
  // Settled on its brake, it sleeps at once rather than stepping its wheels through the two
  // seconds the physics waits before it lets a body sleep: in a queue that is most of what a
  // standing car costs. Its motor wakes it when it may go.
  car.held_ = holds ? car.held_ + dt : 0;
  if (car.held_ > kSettleSeconds && !body->sleeping() && Length(body->velocity()) < kAtRest &&
      Length(body->angularVelocity()) < kAtRest)
    body->Sleep();
  // Pure pursuit on the lane's centre line.
  const float look = std::clamp(3.5f + 0.55f * std::max(v, 0.0f), 5.0f, 18.0f);
  Vec3 ahead = Ahead(car, look);
  const Vec3 lane_direction = Normalized(Flat(ahead - o.position()));
  ahead += Vec3{lane_direction.z, 0, -lane_direction.x} * car.aside_;
  const Vec3 target = o.PointToLocal(ahead);
  const float reach_flat = std::max(1.0f, std::sqrt(target.x * target.x + target.z * target.z));
  const float alpha = std::atan2(target.x, target.z);
  float steer = std::atan(2 * car.wheel_base_ * std::sin(alpha) / reach_flat) * kRadToDeg;
  steer = std::clamp(steer, -car.maxSteer, car.maxSteer);
  const float rate = 120 * dt;
  car.steer_ += std::clamp(steer - car.steer_, -rate, rate);
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider& w = *car.wheels_[i];
    w.steerAngle = i < 2 ? car.steer_ : 0;
    w.motorTorque = i < 2 ? 0 : motor;
    w.brakeTorque = brake;
  }

  // Stuck: it wants to go and does not; still: it has not moved for a while, whatever the cause.
  car.stuck_ = (a > 0.5f && !arrived && std::abs(v) < 0.5f) ? car.stuck_ + dt : 0;
  car.still_ = std::abs(v) < 0.5f ? car.still_ + dt : 0;
  car.flipped_ = o.up().y < 0.4f ? car.flipped_ + dt : 0;
}

void TrafficSystem::onPhysicsStep() {
  if (!roads) return;
  Prepare();
  const float dt = engine().time().physicsStep;
  cars_.erase(std::remove_if(cars_.begin(), cars_.end(),
                             [](const Ref<TrafficCar>& c) { return c.get() == nullptr; }),
              cars_.end());
  for (auto& list : on_lane_) list.clear();
  int index = 0;
  // A car that lost a wheel or its body can't be driven: it says so once and goes.
  for (TrafficCar* car : cars()) {
    if (const char* part = car->LostPart()) {
      engine().log().Error(car->object().path() + "/TrafficCar: its " + part +
                           " was destroyed; taking the car away");
      Remove(*car, Removal::kBroken);
    }
  }
  for (const Ref<TrafficCar>& ref : cars_) {
    TrafficCar& car = *ref.get();
    car.cast_phase_ = index++ % 2;
    if (!car.has_body_) car.Measure();
    const float off = Track(car);
    car.lost_ = off > 5 ? car.lost_ + dt : 0;
    const RigidBody* body = car.body_.get();
    car.speed_ = body ? Dot(body->velocity(), car.object().forward()) : 0;
    on_lane_[static_cast<size_t>(car.path_[0])].push_back({car.along_, &car});
  }
  for (auto& list : on_lane_)
    if (list.size() > 1)
      std::sort(list.begin(), list.end(),
                [](const Occupant& a, const Occupant& b) { return a.along < b.along; });
  Arbitrate();
  for (const Ref<TrafficCar>& ref : cars_) Drive(*ref.get(), dt);
  ++step_;
}

void TrafficSystem::onFrame() {
  if (!roads) return;
  manage_timer_ += engine().time().frameTime;
  if (manage_timer_ < 0.25f) return;
  manage_timer_ = 0;
  if (players_.empty()) FindPlayers();
  const SceneObject* p = player();
  const SceneObject* eye = viewer.get();
  const bool centred = p != nullptr || eye != nullptr;
  const Vec3 centre = p ? p->position() : eye ? eye->position() : Vec3{};
  for (TrafficCar* car : cars()) {
    const Vec3 at = car->object().position();
    if (centred && FlatDistance(at, centre) > keepRadius) {
      Remove(*car, Removal::kFar);
    } else if (car->flipped_ > 2 && (car->flipped_ > 8 || !Seen(at))) {
      Remove(*car, Removal::kFlipped);
    } else if ((car->stuck_ > stuckSeconds || car->lost_ > 3 || car->still_ > 45) &&
               (car->stuck_ > 3 * stuckSeconds || !Seen(at))) {
      Remove(*car, Removal::kStuck);
    } else if (car->dead_end_ && (car->still_ > 1 || !Seen(at))) {
      Remove(*car, Removal::kDeadEnd);
    }
  }
  for (int i = 0; i < 3 && static_cast<int>(cars().size()) < carCount; ++i) Join(false);
}

}  // namespace host::traffic
