// Pedestrians beside traffic: waiting at a crossing, stepping aside, knocked over and up again.
#include "host/traffic/pedestrians.h"

#include <cmath>

#include "traffic_fixture.h"

namespace {

using host::Vec3;
using host::traffic::Pedestrian;
using host::traffic::PedestrianSystem;
using host::traffic::TrafficCar;
using host::traffic::WalkState;

// A lane along z at x = 0 with a limit of 12, and an empty walk graph to which each test adds its
// own paths before placing a walker.
class PedestriansTest : public test::TrafficTest {
 protected:
  PedestriansTest() {
    lane = graph->AddLane(test::Straight({0, 0, -40}, {0, 0, 600}), 12, 0);
    people = &engine->CreateObject("Pedestrians");
    host::SceneObject& kinds = engine->CreateObject("Kinds", people);
    // The parent is switched off before the template is created under it, so the template is never
    // an active walker in the scene.
    kinds.SetActiveFlag(false);
    walker_kind = &engine->CreateObject("Walker", &kinds);
    walker_kind->Add<Pedestrian>();
    walks = std::make_shared<host::traffic::WalkGraph>();
  }

  PedestrianSystem& Walkers() {
    auto& s = people->Add<PedestrianSystem>();
    s.walks = walks;
    s.kinds.emplace_back(*walker_kind);
    // With no walkers asked for, the one each test puts down with `Place` is the one it watches.
    s.count = 0;
    return s;
  }

  int lane = -1;
  host::SceneObject* people = nullptr;
  host::SceneObject* walker_kind = nullptr;
  std::shared_ptr<host::traffic::WalkGraph> walks;
};

TEST_F(PedestriansTest, AtACrossingItWaitsForTheCarAndThenCrosses) {
  // A pavement to the kerb, then a crossing over the lane at z = 40.
  int a = walks->AddPoint({-10, 0, 40}), kerb = walks->AddPoint({-5, 0, 40});
  int far_side = walks->AddPoint({5, 0, 40}), beyond = walks->AddPoint({12, 0, 40});
  walks->Join(a, kerb);
  walks->Join(kerb, far_side, true);
  walks->Join(far_side, beyond);
  auto& cars = Start();
  auto& people = Walkers();
  cars.pedestrians = people;
  // The lane starts at z = -40, so 45 along it is z = 5, leaving the car 35 units short of the
  // crossing.
  TrafficCar* car = cars.Spawn(0, lane, 45);
  Pedestrian* p = people.Place(0, 0, 2);
  ASSERT_NE(p, nullptr);
  bool waited = false, crossed = false, on_crossing_with_car_near = false;
  ASSERT_TRUE(Until(40, [&] {
    waited = waited || p->state() == WalkState::kWaiting;
    const float car_to_crossing = std::abs(car->object().position().z - 40);
    // Kerbs are at x = -5 and 5, so |x| < 2.5 is the middle half of the crossing, where the car
    // drives. Being there with the car's centre within 4 units of z = 40 fails the test.
    if (p->onCrossing() && std::abs(p->ground().x) < 2.5f && car_to_crossing < 4)
      on_crossing_with_car_near = true;
    crossed = crossed || p->ground().x > 5.5f;
    // Both must be through: the walker past the far kerb, and the car 20 units beyond the
    // crossing. Otherwise a car that never came would pass as well.
    return crossed && car->object().position().z > 60;
  }));
  EXPECT_TRUE(waited) << "it waited at the kerb";
  EXPECT_FALSE(on_crossing_with_car_near);
  EXPECT_EQ(people.knockDowns(), 0);
}

TEST_F(PedestriansTest, OnThePathOfACarItStepsAsideAndTheCarBrakesForIt) {
  // A path along the lane itself, walked towards the oncoming car.
  int a = walks->AddPoint({0, 0, 90}), b = walks->AddPoint({0, 0, 10});
  walks->Join(a, b);
  auto& cars = Start();
  auto& people = Walkers();
  cars.pedestrians = people;
  TrafficCar* car = cars.Spawn(0, lane, 5);
  // Placed at the start of the path, z = 90, and walking towards z = 10, while the car starts at z
  // = -35: they close in on each other from 125 units apart.
  Pedestrian* p = people.Place(0, 0, 0);
  bool gave_way = false;
  float slowest = 100;
  ASSERT_TRUE(Until(40, [&] {
    gave_way = gave_way || p->state() == WalkState::kGivingWay;
    // Speeds before z = 20 are left out, so a slow start does not count as braking. The lane
    // allows 12, so a minimum under 8 shows that the car held back.
    if (car->object().position().z > 20) slowest = std::min(slowest, car->speed());
    return car->object().position().z > p->ground().z + 5;
  })) << "the car got past";
  EXPECT_TRUE(gave_way);
  EXPECT_GT(std::abs(p->ground().x), 1.0f) << "it stood aside";
  EXPECT_EQ(people.knockDowns(), 0);
  EXPECT_LT(slowest, 8.0f) << "the car held back";
}

TEST_F(PedestriansTest, ACarThatHitsItKnocksItOverAndItGetsUpAndWalksOn) {
  int a = walks->AddPoint({-40, 0, 0}), b = walks->AddPoint({40, 0, 0});
  walks->Join(a, b);
  Start();
  auto& people = Walkers();
  people.knockedDownSeconds = 3;
  Pedestrian* p = people.Place(0, 0, 40);  // at the origin, walking along +x
  // A car driven by hand straight through it along +z at 10 units/s.
  host::SceneObject& car = engine->CreateObject("Runaway");
  car.set_layer(host::kCarLayer);
  auto& body = car.Add<host::RigidBody>();
  body.set_isKinematic(true);
  car.Add<host::BoxCollider>().set_size({1.8f, 1.2f, 4.2f});
  car.SetPosition({0, 0.6f, -20});
  // The velocity agrees with the hand-made moves below: 0.2 units per 0.02 s step is 10 units/s.
  body.set_velocity({0, 0, 10});
  bool down = false;
  // From z = -20 the car's centre needs 100 steps to reach the walker, and its front, 2.1 units
  // ahead, about 90. The limit of 150 leaves room without looping forever on a miss.
  for (int i = 0; i < 150 && !down; ++i) {
    car.SetPosition(car.position() + Vec3{0, 0, 0.2f});
    engine->Step(0.02f);
    down = p->state() == WalkState::kKnockedDown;
  }
  ASSERT_TRUE(down);
  EXPECT_EQ(p->knockedDown(), 1);
  EXPECT_LT(p->object().up().y, 0.3f) << "lying down";
  // The car is put far away so that it can't hit the walker again while it lies there or gets up.
  car.SetPosition({0, 0.6f, 300});
  Seconds(2);
  EXPECT_EQ(p->state(), WalkState::kKnockedDown) << "still down";
  // With `knockedDownSeconds` at 3, the check after 2 s must find it down and the one after 3.5 s
  // must find it walking.
  Seconds(1.5f);
  EXPECT_EQ(p->state(), WalkState::kWalking);
  EXPECT_GT(p->object().up().y, 0.99f) << "up again";
  const float x = p->ground().x;
  Seconds(2);
  EXPECT_GT(p->ground().x, x + 2) << "and walking on";
}

}  // namespace
