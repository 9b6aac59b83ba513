#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"

namespace host::traffic {

// Where pedestrians may walk: points on pavements joined by paths; a path marked as a crossing
// runs over a road, where cars have the way until it is clear.
struct WalkGraph {
  struct Path {
    int from, to;
    bool crossing = false;
  };
  std::vector<Vec3> points;  // on the ground
  std::vector<Path> paths;

  int AddPoint(Vec3 p) {
    points.push_back(p);
    return static_cast<int>(points.size()) - 1;
  }
  void Join(int a, int b, bool crossing = false) { paths.push_back({a, b, crossing}); }
};

// A car as the pedestrians see it: a box on the ground and how it moves.
struct CarOutline {
  Vec3 centre;   // of the box, world
  Vec3 forward;  // unit, on the ground
  Vec3 half;     // half width, half height, half length
  Vec3 velocity;
};

// What one walker is doing.
enum class WalkState { kWalking, kWaiting, kGivingWay, kKnockedDown };

// One pedestrian: the system moves its object. Its children "Leg L" and "Leg R", when it has
// them, swing as it walks.
class Pedestrian : public Behaviour {
 public:
  float walkSpeed = 1.4f;  // units per second

  WalkState state() const { return state_; }
  // Times this pedestrian has been knocked over.
  int knockedDown() const { return knocks_; }
  // Its place on the ground (the object's position stands on it while walking).
  Vec3 ground() const { return ground_; }
  bool onCrossing() const;

 private:
  friend class PedestrianSystem;
  int path_ = -1;
  bool reversed_ = false;  // walking the path from `to` to `from`
  float along_ = 0;        // units along the path in the walking direction
  float aside_ = 0;        // units stepped aside to the right of the walking direction
  float aside_goal_ = 0;
  float timer_ = 0;
  float phase_ = 0;
  Vec3 ground_;
  Vec3 fall_;  // direction it was knocked
  WalkState state_ = WalkState::kWalking;
  int knocks_ = 0;
  const WalkGraph* walks_ = nullptr;
};

// Puts pedestrians on a walk graph and walks them: along pavements, waiting at crossings while
// a car comes, stopping or stepping aside when a car comes close. A car that drives into one
// knocks it over; it gets up after a while and walks on. Cars are the active objects on
// `carLayer` with a rigid body and a box collider.
class PedestrianSystem : public Behaviour {
 public:
  std::shared_ptr<const WalkGraph> walks;
  // Pedestrian templates (inactive objects carrying a Pedestrian), copied under this object.
  std::vector<ObjectRef> kinds;
  int count = 30;
  int carLayer = 8;
  // A car nearer than this to a crossing and coming towards it keeps walkers off it, units.
  float crossingLookout = 32;
  float knockedDownSeconds = 5;
  uint64_t seed = 7;

  // The pedestrians alive.
  std::vector<Pedestrian*> walkers() const;
  // How far along a corridor from `origin` in `direction` (unit, ground) of `half_width` the
  // nearest pedestrian stands, within `reach`; reach when none.
  float NearestInCorridor(Vec3 origin, Vec3 direction, float half_width, float reach) const;
  // Puts a pedestrian of `kind` on `path`, `along` units from its start.
  Pedestrian* Place(int kind, int path, float along);
  int knockDowns() const { return knock_downs_; }

  void onStart() override;
  void onFrame() override;

 private:
  void Walk(Pedestrian& p, float dt);
  void Pose(Pedestrian& p);
  void NextPath(Pedestrian& p);
  bool CrossingClear(int path) const;
  void GatherCars();

  std::vector<Ref<Pedestrian>> walkers_;
  // Where each of walkers_ stands, side by side for the cars' look along their way (every car
  // every step): the walkers' own places as they last walked or were placed.
  std::vector<Vec3> grounds_;
  std::vector<CarOutline> cars_;
  std::vector<std::vector<int>> paths_at_;  // by point: the paths that touch it
  uint64_t rng_ = 0;
  int knock_downs_ = 0;
};

}  // namespace host::traffic
