/*
 * Checks the open world's map data against the scene built from it, then drives every car from
 * every start. Rays cast straight down find the ground, and the map's nearest road tells whether a
 * point lies on the tarmac. The fixture loads the world once per test. The driving test loads it
 * again for each car, because the choice lives in process-wide state that must be set before the
 * load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/models/car_model.h"
#include "content/scenes/open_world_scene.h"
#include "content/world/world_map.h"
#include "host/engine.h"
#include "host/physics.h"
#include "host/pointer.h"
#include "host/process_state.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"
#include "shared/state.h"
#include "vehicle/wheel_drive.h"
#include "world/car_koordinaten.h"
#include "world/frontlights.h"
#include "world/spawn_points.h"
#include "world/water_collider.h"

namespace {

using host::Vec3;

// Drops the height, so that distances between two such points are horizontal.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
// The level unit direction of a heading in degrees: 0 gives +z, and 90 gives +x, as the sine is 1
// and the cosine 0.
Vec3 Ahead(float heading) {
  return {std::sin(heading * host::kDegToRad), 0, std::cos(heading * host::kDegToRad)};
}

// The open world as the game loads it, on Bullet.
class OpenWorldTest : public ::testing::Test {
 protected:
  OpenWorldTest() { Load(); }
  ~OpenWorldTest() override {
    // The engine goes first, so whatever its teardown writes to the process-wide state is cleared
    // as well.
    engine.reset();
    host::ResetProcessState();
  }
  void Load() {
    // The old world is destroyed before the new one is made, so the two never exist side by side.
    // Pointers into the old one are dead after this.
    engine.reset();
    host::EngineServices services;
    services.physics = std::make_unique<host::BulletPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    engine->RegisterScene(4, "open world", content::BuildOpenWorld);
    engine->LoadScene(4);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.02f);
  }
  // The ground straight below `p`, or nothing.
  bool GroundBelow(Vec3 p, host::CastHit& hit) {
    // Looks at most 50 down and leaves out the car layer, so a car parked at a start is not taken
    // for the ground.
    return engine->physics().Raycast(p, {0, -1, 0}, hit, 50, ~host::LayerBit(host::kCarLayer));
  }

  const content::WorldMap& map = content::OpenWorldMap();
  std::unique_ptr<host::Engine> engine;
};

TEST_F(OpenWorldTest, EveryMapStartHasGroundJustBelowAndARoadLeadingAway) {
  for (const world::SpawnPoint& s : world::kSpawnPoints) {
    host::CastHit hit;
    ASSERT_TRUE(GroundBelow(s.position, hit)) << s.map;
    EXPECT_LE(hit.distance, 3) << s.map;
    EXPECT_EQ(hit.collider->object().name(), "Ground") << s.map;
    // Along the start's heading the road goes on, on level enough ground.
    for (float ahead : {10.0f, 30.0f, 60.0f}) {
      const Vec3 p = s.position + Ahead(s.angles.y) * ahead;
      const content::RoadHit road = content::NearestRoad(map, p.x, p.z);
      // The index must be good before it picks from map.roads, hence the assertion that ends the
      // test.
      ASSERT_GE(road.road, 0);
      EXPECT_LT(road.distance, map.roads[road.road].width / 2) << s.map << " " << ahead;
      // The start's height less the ray's length is the ground's height there. The road may differ
      // from it by a fifth of the way gone: 2 at 10 ahead, 12 at 60.
      EXPECT_LT(std::abs(road.height - (s.position.y - hit.distance)), 0.2f * ahead) << s.map;
    }
  }
}

TEST_F(OpenWorldTest, EveryGateStandsOnTheGroundOnARouteThatStaysOnTheRoads) {
  struct CourseCase {
    const char* name;
    const std::vector<Vec3>* route;
    int gates;
  };
  const CourseCase courses[] = {
      {"Course waterfront", &map.areas[0].course, content::kCourseGates[0]},
      {"Course mountain", &map.areas[1].course, content::kCourseGates[1]},
      {"Course city", &map.areas[2].course, content::kCourseGates[2]},
      {"Course airport", &map.areas[3].course, content::kCourseGates[3]},
      {"Course race arena", &map.areas[4].course, content::kCourseGates[4]},
      {"Course race arena count-up", &map.count_up, content::kCountUpCourseGates},
  };
  for (const CourseCase& c : courses) {
    host::SceneObject* course = engine->FindByPath(std::string("World/") + c.name);
    ASSERT_NE(course, nullptr) << c.name;
    // Gates are numbered from 1, so the loop runs up to and including the count.
    for (int n = 1; n <= c.gates; ++n) {
      host::SceneObject* gate = course->Find("gate " + std::to_string(n));
      ASSERT_NE(gate, nullptr) << c.name << " " << n;
      host::CastHit hit;
      ASSERT_TRUE(GroundBelow(gate->position(), hit)) << c.name << " " << n;
      // A gate's origin belongs about 2 above the ground.
      EXPECT_NEAR(hit.distance, 2, 0.3f) << c.name << " gate " << n;
      EXPECT_GT(hit.normal.y, 0.97f) << c.name << " gate " << n;  // drivable: under 14 degrees
    }
    // The route from its start through every gate: on a road all the way, never steep.
    const std::vector<Vec3>& route = *c.route;
    // Starts at the second point, since each is measured against the one before it.
    for (size_t i = 1; i < route.size(); ++i) {
      const Vec3 a = route[i - 1], b = route[i];
      const content::RoadHit road = content::NearestRoad(map, b.x, b.z);
      ASSERT_GE(road.road, 0);
      // One unit inside the road's edge: on a road 10 wide the point must be less than 4 from the
      // middle.
      EXPECT_LT(road.distance, map.roads[road.road].width / 2 - 1) << c.name << " point " << i;
      const float run = host::Distance(Flat(a), Flat(b));
      // Points nearly above each other have no useful slope, and a run of 0 would divide by zero.
      // Over a run of 10 the height may change by less than 1.3.
      if (run > 0.5f) {
        EXPECT_LT(std::abs(b.y - a.y) / run, 0.13f) << c.name << " point " << i;
      }
    }
  }
}

TEST_F(OpenWorldTest, EachPlayerCarHasItsPartsAndTheWaterKnowsIt) {
  host::SceneObject* sea = engine->FindByPath("World/Sea");
  ASSERT_NE(sea, nullptr);
  const auto waters = sea->GetAll<water_collider>();
  for (size_t i = 0; i < content::kPlayerCarNames.size(); ++i) {
    SCOPED_TRACE(i);
    // A name alone does not settle which car is meant: the last entry stands for the second root
    // object of its name. k goes up only on a matching name, so it counts the namesakes passed.
    auto* switcher_car = [&]() -> host::SceneObject* {
      int k = 0;
      for (host::SceneObject* root : engine->rootObjects())
        if (root->name() == content::kPlayerCarNames[i] && k++ == static_cast<int>(i == 4 ? 1 : 0))
          return root;
      return nullptr;
    }();
    ASSERT_NE(switcher_car, nullptr);
    host::SceneObject& car = *switcher_car;
    EXPECT_NE(car.Get<host::RigidBody>(), nullptr);
    EXPECT_EQ(car.FindAllInSubtree<host::WheelCollider>(true).size(), 4u);
    EXPECT_NE(car.Get<WheelDrive>(), nullptr);
    for (const char* part :
         {"CamRig/CamLookAtTarget", "CamRig/CamPosition", "CamRig/CamSidePosition"})
      EXPECT_NE(car.Find(part), nullptr) << part;
    ASSERT_NE(car.Find("FrontLights"), nullptr);
    EXPECT_NE(car.Find("FrontLights")->Get<frontlights>(), nullptr);
    // Some water script puts this very car back when an object of its name touches the water.
    bool known = false;
    for (const water_collider* w : waters) {
      const std::pair<const char*, const host::ObjectRef*> fields[] = {
          {"SportsCar (2)", &w->car_gam},
          {"SportsCar (3)", &w->car_gam1},
          {"SportsCar (5)", &w->car_gam2},
          {"Truck", &w->car_gam3}};
      // The address is compared as well as the name, so a script that holds a namesake does not
      // count. One match among all the water scripts is enough.
      for (const auto& [name, ref] : fields)
        known = known || (car.name() == name && ref->get() == &car);
    }
    EXPECT_TRUE(known) << car.name();
  }
}

// Each car the garage can choose, at each map start: it lands and drives off on the
// accelerate button.
TEST_F(OpenWorldTest, EveryCarLandsAtEveryStartAndDrivesAway) {
  // In the order of world::kSpawnPoints, because m picks from both.
  void (car_koordinaten::*maps[5])() = {&car_koordinaten::waterfront_koordinaten,
                                        &car_koordinaten::mountain, &car_koordinaten::city,
                                        &car_koordinaten::airport, &car_koordinaten::race_arena};
  for (int chosen = 0; chosen < 5; ++chosen) {
    shared::CarSwitcher::car_richtig_anzahl = chosen;
    Load();
    Frames(30);  // the start-up turn
    // Looked up after each load, as the previous button went with its engine.
    host::SceneObject* gas = engine->FindByPath("Canvas/DrivingScreen/Controls/Accelerate");
    ASSERT_NE(gas, nullptr);
    host::SceneObject* car = nullptr;
    for (host::SceneObject* root : engine->rootObjects())
      if (root->Get<car_koordinaten>() && root->activeInScene()) car = root;
    ASSERT_NE(car, nullptr);
    for (int m = 0; m < 5; ++m) {
      SCOPED_TRACE(std::to_string(chosen) + " at " + world::kSpawnPoints[m].map);
      // A map button keeps the car's velocity: take it from a car at rest.
      car->Get<host::RigidBody>()->set_velocity({});
      car->Get<host::RigidBody>()->set_angularVelocity({});
      (car->Get<car_koordinaten>()->*maps[m])();
      // 60 frames of 0.02 s give the car 1.2 s to drop and settle.
      Frames(60);
      for (const host::WheelCollider* w : car->FindAllInSubtree<host::WheelCollider>())
        EXPECT_TRUE(w->grounded()) << w->object().name();
      const Vec3 landed = car->position();
      EXPECT_LT(std::abs(landed.y - world::kSpawnPoints[m].position.y), 1.0f);
      // The finger's number, 3, must be the same on release, or the button would stay held into
      // the next start.
      engine->Get<host::Pointers>().Down(*gas, 3);
      Frames(150);
      engine->Get<host::Pointers>().Up(3);
      // Lets the release take effect before the next start.
      Frames(1);
      // Measured along the car's nose, so rolling backwards counts as negative and sliding
      // sideways as nothing.
      EXPECT_GT(host::Dot(car->position() - landed, car->forward()), 4);
      EXPECT_GT(host::Dot(car->Get<host::RigidBody>()->velocity(), car->forward()), 2);
      EXPECT_GT(car->up().y, 0.9f);  // on its wheels
    }
  }
}

}  // namespace
