#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/handle.h"
#include "host/layers.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/road_graph.h"
#include "host/wheel_collider.h"

namespace host::traffic {

class TrafficSystem;

// Why a car was taken away. kBroken: a wheel or its body was destroyed under it.
enum class Removal { kFar, kStuck, kFlipped, kDeadEnd, kBroken, kCount };

// A traffic car. It sits on the car's root object next to its rigid body and box collider;
// its four wheel colliders are found below it (the front pair steers, the rear pair drives).
// The traffic system drives it; the car itself only counts what it bumps into.
class TrafficCar : public Behaviour {
 public:
  float maxSteer = 34;        // degrees
  float acceleration = 2.2f;  // units/s² it pulls away with
  float braking = 3.5f;       // units/s² it brakes with when it may choose
  float speedFactor = 1;      // share of the lanes' speed limits this kind drives at
  float timeGap = 1.3f;       // seconds kept to the car ahead
  float standingGap = 2.5f;   // units kept to the car ahead when standing
  float rideHeight = 0.6f;    // its origin above the road when it stands on its wheels
  // The wheel sub-stepping its body gets when it joins: fine sub-steps only below walking pace,
  // where the tyres grip like static friction and a car on its brake has to stand still. A
  // car in traffic crawls in queues much of the time, and above that pace one step is enough.
  VehicleSubsteps wheelSubsteps{1.5f, 5, 1};

  // Where the car is on the road graph.
  int lane() const { return path_[0]; }
  float along() const { return along_; }
  // Speed along its own forward, units per second.
  float speed() const { return speed_; }
  // The speed the car drives for now and why it holds back (for tests and reports).
  float wish() const { return wish_; }
  // Contacts begun with other cars, and with the player's cars among them.
  int carContacts() const { return car_contacts_; }
  int playerContacts() const { return player_contacts_; }
  // Holds a turn across a junction, or waits for one.
  bool holdsJunction() const { return granted_ >= 0; }
  bool waitingAtJunction() const { return requested_ >= 0 && granted_ < 0; }

  void onCreate() override;
  void onCollision(const Contact& contact) override;

 private:
  friend class TrafficSystem;
  void Measure();
  // The field of a part it was built with that is gone now, or nullptr while all are there.
  const char* LostPart() const;
  // Handles, not pointers: a wheel or body destroyed under the car reads as gone.
  std::array<Ref<WheelCollider>, 4> wheels_{Ref<WheelCollider>{"front left wheel"},
                                            Ref<WheelCollider>{"front right wheel"},
                                            Ref<WheelCollider>{"rear left wheel"},
                                            Ref<WheelCollider>{"rear right wheel"}};
  Ref<RigidBody> body_{"body"};
  bool has_wheels_ = false, has_body_ = false;  // found by Measure
  Vec3 half_;         // half the hull: width, height, length
  Vec3 hull_centre_;  // local
  float wheel_base_ = 2.6f;
  float wheel_radius_ = 0.34f;
  std::array<int, 3> path_{-1, -1, -1};  // the lane it is on, and the two it takes next
  float along_ = 0;
  float speed_ = 0;
  float wish_ = 0;
  float steer_ = 0;
  float aside_ = 0;  // units to the right of the lane's centre line, out of the player's way
  float stuck_ = 0, still_ = 0, flipped_ = 0, lost_ = 0;
  float held_ = 0;                     // seconds it has stood on its brake
  int requested_ = -1, granted_ = -1;  // turn lanes
  double requested_at_ = 0;
  float obstacle_ = -1;  // distance of the last cast's hit, -1 none
  Vec3 obstacle_velocity_;
  bool obstacle_is_player_ = false;
  int cast_phase_ = 0;
  bool dead_end_ = false;
  std::string player_tag_;
  int car_contacts_ = 0, player_contacts_ = 0;
  Ref<TrafficSystem> system_{"system"};  // the one that spawned it; may be destroyed first
};

// Keeps traffic around the player: cars copied from `kinds` drive the road graph's lanes on
// their own wheels, follow the lane's centre line, slow for bends, keep their gap to the car
// ahead, give way at junctions (to each other and to the player), and brake for whatever a box
// cast finds ahead and for pedestrians in their path. A car that is stuck, on its roof or far
// from the player is taken away; new ones join where the viewer does not see them, so about
// `carCount` cars stay near the player.
class TrafficSystem : public Behaviour {
 public:
  std::shared_ptr<const RoadGraph> roads;
  // Car templates: inactive objects with a RigidBody, a BoxCollider, four WheelColliders
  // (front left, front right, rear left, rear right) and a TrafficCar. Copies go under this
  // object.
  std::vector<ObjectRef> kinds;
  // What the player sees through (the camera): cars join out of its sight.
  SCENE_OBJECT(viewer);
  // The player's cars carry this tag; the active one is the player.
  std::string playerTag = "Player";
  // Pedestrians that cars stop for (optional).
  SCENE_REF(PedestrianSystem, pedestrians);
  int carCount = 40;
  float keepRadius = 320;              // units from the player; farther cars go
  float joinNear = 70, joinFar = 240;  // new cars join this far from the player
  float sightDistance = 420;           // nothing farther is seen
  float stuckSeconds = 8;              // wanting to move and not moving
  uint32_t obstacleLayers = LayerBit(kDefaultLayer) | LayerBit(kCarLayer);
  uint32_t sightLayers = LayerBit(kDefaultLayer);  // what hides a place from the viewer
  uint64_t seed = 1;

  struct Stats {
    int joined = 0;
    int carContacts = 0;     // contacts begun between a traffic car and another car
    int playerContacts = 0;  // of which with the player's car
    std::array<int, static_cast<size_t>(Removal::kCount)> removed{};
  };
  const Stats& stats() const { return stats_; }
  // Called by a car that began to touch another car.
  void NoteContact(bool with_player) {
    ++stats_.carContacts;
    if (with_player) ++stats_.playerContacts;
  }
  // The cars alive.
  std::vector<TrafficCar*> cars() const;
  // Puts a car of `kind` `along` units into `lane`, standing. Returns nullptr when the lane
  // or kind does not exist.
  TrafficCar* Spawn(int kind, int lane, float along);
  // The player's car (the active object tagged playerTag), or nullptr.
  SceneObject* player() const;
  // Fills the neighbourhood of the player now (also done once when the system starts).
  void Fill();

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  struct Occupant {
    float along;
    TrafficCar* car;
  };
  float Track(TrafficCar& car);
  void Drive(TrafficCar& car, float dt);
  void Arbitrate();
  float Leader(const TrafficCar& car, float& leader_speed) const;
  float Cast(TrafficCar& car, Vec3 direction, float reach);
  int ChooseNext(int lane);
  void Remove(TrafficCar& car, Removal why);
  void Join(bool anywhere);
  bool Seen(Vec3 p) const;
  void FindPlayers();
  float Random01();
  void Prepare();
  Vec3 Ahead(const TrafficCar& car, float distance) const;

  std::vector<Ref<TrafficCar>> cars_;
  std::vector<ObjectRef> players_;
  std::vector<std::vector<Occupant>> on_lane_;  // by lane, sorted along it
  std::vector<std::pair<int, float>> slots_;    // places where cars may join
  std::vector<int> holders_;                    // by turn: cars holding it
  Stats stats_;
  uint64_t rng_ = 0;
  float manage_timer_ = 0;
  int step_ = 0;
};

}  // namespace host::traffic
