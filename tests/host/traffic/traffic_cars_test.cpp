// Traffic cars on Bullet: lane following, gaps, junctions, obstacles and joining out of sight.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "traffic_fixture.h"

namespace {

using host::Vec3;
using host::traffic::Removal;
using host::traffic::TrafficCar;

// Each test lays its lanes in `graph` before calling `Start`. Most then spawn cars by hand at a
// chosen distance along a lane; those that pass a number to `Start` let the system fill up to that
// many itself.
class TrafficCarsTest : public test::TrafficTest {
 protected:
  // Distance from `p` to the lane's centre line.
  float OffLane(int lane, Vec3 p) const { return graph->Locate(lane, p).distance; }
  // Centre distance less 4.3, twice the 2.15 from centre to front used in the obstacle test, gives
  // bumper to bumper. It is a straight-line distance, so it suits cars following each other on a
  // straight lane.
  float Gap(const TrafficCar& behind, const TrafficCar& ahead) const {
    return host::Distance(behind.object().position(), ahead.object().position()) - 4.3f;
  }
  // Destroys the part that `find` picks on the one car driving and checks that the car says so
  // once, naming the part, and goes, and that another takes its place.
  void TakeAPartAway(const char* part, const std::function<host::Component&(TrafficCar&)>& find) {
    graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 600}), 14, 0);
    host::traffic::TrafficSystem& t = Start(1);
    Seconds(0.5f);
    ASSERT_EQ(t.cars().size(), 1u);
    TrafficCar* car = t.cars()[0];
    // The path is copied now because the car is gone by the time the message is checked.
    const std::string path = car->object().path();
    // Capturing starts just before the part is destroyed, so errors logged while the car joined
    // are not counted.
    host::LogCapture log(engine->log());
    engine->Destroy(find(*car));
    Seconds(0.5f);
    const std::vector<std::string> errors = log.Texts(host::LogLevel::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], path + "/TrafficCar: its " + part + " was destroyed; taking the car away");
    EXPECT_EQ(t.stats().removed[static_cast<size_t>(Removal::kBroken)], 1);
    // Another joins in its place.
    EXPECT_EQ(t.stats().joined, 2);
    EXPECT_EQ(t.cars().size(), 1u);
  }
};

// A straight, a quarter circle of `radius` turning right, and a straight again.
std::vector<Vec3> Bend(float radius) {
  std::vector<Vec3> pts = test::Straight({0, 0, 0}, {0, 0, 100});
  // The arc's centre is (radius, 0, 100), and 24 steps of 3.75 degrees end at (radius, 0, 100 +
  // radius). Both loops start at 1 because 0 would repeat the point where the piece before ended.
  for (int i = 1; i <= 24; ++i) {
    float a = 90.0f * i / 24 * host::kDegToRad;
    pts.push_back({radius - radius * std::cos(a), 0, 100 + radius * std::sin(a)});
  }
  for (int i = 1; i <= 20; ++i) pts.push_back({radius + 5.0f * i, 0, 100 + radius});
  return pts;
}

TEST_F(TrafficCarsTest, ItFollowsItsLaneRoundABendAndSlowsForIt) {
  for (float radius : {25.0f, 50.0f}) {
    SCOPED_TRACE(radius);
    // Each radius gets a graph of its own, so the second car can't meet the first bend.
    graph = std::make_shared<host::traffic::RoadGraph>();
    int lane = graph->AddLane(Bend(radius), 16, 0);
    auto& t = Start();
    TrafficCar* car = t.Spawn(0, lane, 5);
    ASSERT_NE(car, nullptr);
    float worst = 0, straight = 0, bend = 100;
    ASSERT_TRUE(Until(60, [&] {
      const Vec3 p = car->object().position();
      // The car is spawned at 5; its first few units, while it settles, are not judged.
      if (car->along() > 10) worst = std::max(worst, OffLane(lane, p));
      if (car->along() > 80 && car->along() < 95) straight = std::max(straight, car->speed());
      // The arc is radius * pi / 2 long, so its middle lies half of that past the straight: about
      // 119.6 for a radius of 25. The lowest speed within 2 units of it counts as the speed in the
      // bend.
      const float arc_middle = 100 + radius * 3.14159f / 4;
      if (std::abs(car->along() - arc_middle) < 2) bend = std::min(bend, car->speed());

      return car->along() > 100 + radius * 1.57f + 60;
    }));
    EXPECT_LT(worst, 0.8f) << "off the centre line";
    // Round the bend at no more than its lateral grip allows, slower than on the straight.
    EXPECT_LT(bend, std::sqrt(3.5f * radius) + 1.0f);
    EXPECT_LT(bend, straight - 1.0f);
    // The system goes before its car, so it isn't there to replace the car, and the short run
    // afterwards lets the removals take effect before the next radius.
    engine->Destroy(*root->Get<host::traffic::TrafficSystem>());
    engine->Destroy(car->object());
    Seconds(0.1f);
  }
}

TEST_F(TrafficCarsTest, ItKeepsItsGapToASlowerCarAhead) {
  int lane = graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 1200}), 16, 0);
  auto& t = Start();
  // The slow car starts 55 units ahead. At 16 against 6.4 units/s the other closes that in several
  // seconds, so the 45 s below leave plenty of time to settle.
  TrafficCar* slow = t.Spawn(0, lane, 60);
  slow->speedFactor = 0.4f;  // 6.4 units/s
  TrafficCar* fast = t.Spawn(0, lane, 5);
  float closest = 1e9f;
  Seconds(45);
  // Ten seconds in 500 steps, sampled after the approach, so `closest` judges steady following.
  // The contact count at the end covers the approach too.
  for (int i = 0; i < 10 * 50; ++i) {
    engine->Step(0.02f);
    closest = std::min(closest, Gap(*fast, *slow));
  }
  EXPECT_NEAR(fast->speed(), slow->speed(), 0.6f) << "it settles at the speed ahead";
  // The rule's gap at that speed: standing gap plus the time gap.
  const float wanted = fast->standingGap + slow->speed() * fast->timeGap;
  EXPECT_GT(closest, wanted * 0.8f);
  EXPECT_LT(Gap(*fast, *slow), wanted * 1.5f) << "and does not hang back either";
  EXPECT_EQ(fast->carContacts(), 0);
}

// Two roads crossing at the origin, each with a lane into the junction and one out of it.
struct Crossing {
  // Lane numbers in the graph: "north" runs along +z, "east" along +x, and the two straight ones
  // are the turns through the junction.
  int north_in, east_in, north_out, east_out, straight_north, straight_east;
};
Crossing LayCrossing(host::traffic::RoadGraph& g) {
  Crossing c{};
  // The inward lanes stop 12 units before the origin and the outward ones begin 12 after it,
  // leaving the junction's circle to the turns. Each inward lane is thus 288 long, the figure
  // behind the distances used in the tests.
  c.north_in = g.AddLane(test::Straight({0, 0, -300}, {0, 0, -12}), 14, 0);
  c.north_out = g.AddLane(test::Straight({0, 0, 12}, {0, 0, 300}), 14, 0);
  c.east_in = g.AddLane(test::Straight({-300, 0, 0}, {-12, 0, 0}), 14, 1);
  c.east_out = g.AddLane(test::Straight({12, 0, 0}, {300, 0, 0}), 14, 1);
  int j = g.AddJunction({0, 0, 0}, 12);
  c.straight_north = g.AddTurn(c.north_in, c.north_out, j, 9);
  c.straight_east = g.AddTurn(c.east_in, c.east_out, j, 9);
  return c;
}

TEST_F(TrafficCarsTest, CrossingCarsTakeTheJunctionOneAfterTheOther) {
  Crossing c = LayCrossing(*graph);
  auto& t = Start();
  // The two turns cross, so each must list the other; without that conflict the cars would have no
  // reason to wait.
  ASSERT_EQ(graph->lane(c.straight_north).conflicts.size(), 1u);
  // Both cars start 58 units before the junction on lanes with the same limit, so they arrive
  // together and one has to be chosen.
  TrafficCar* a = t.Spawn(0, c.north_in, 230);
  TrafficCar* b = t.Spawn(0, c.east_in, 230);
  auto inside = [](const TrafficCar* car) { return host::Length(car->object().position()) < 12; };
  bool both = false, waited = false;
  ASSERT_TRUE(Until(60, [&] {
    // The flags are kept over the whole run, since a moment of both being inside, or of one
    // waiting, would be missed by a check at the end.
    both = both || (inside(a) && inside(b));
    waited = waited || a->waitingAtJunction() || b->waitingAtJunction();
    return a->lane() == c.north_out && b->lane() == c.east_out && a->along() > 30 &&
           b->along() > 30;
  })) << "both get through";
  EXPECT_FALSE(both) << "never both inside the junction";
  EXPECT_TRUE(waited) << "one gave way";
  EXPECT_EQ(t.stats().carContacts, 0);
}

TEST_F(TrafficCarsTest, ItGivesWayToThePlayerInTheJunction) {
  Crossing c = LayCrossing(*graph);
  host::SceneObject& player = engine->CreateObject("Player car");
  player.set_tag("Player");
  player.set_layer(host::kCarLayer);
  // Close to the origin, the player's car stands across the northbound path and nowhere near the
  // lane leading in.
  player.SetPosition({-1, 1, 1});
  player.Add<host::RigidBody>().set_isKinematic(true);
  player.Add<host::BoxCollider>().set_size({1.8f, 1.2f, 4.2f});
  auto& t = Start();
  TrafficCar* car = t.Spawn(0, c.north_in, 200);
  Seconds(25);
  EXPECT_LT(std::abs(car->speed()), 0.3f);
  EXPECT_EQ(car->lane(), c.north_in) << "it waits before the junction";
  // The lane ends at 288, so the car must have come within 18 units of the end rather than
  // stopping far back.
  EXPECT_GT(car->along(), 270) << "at its stop line";
  player.SetPosition({-200, 1, 200});  // the player drives on
  EXPECT_TRUE(Until(20, [&] { return car->lane() == c.north_out; }));
}

TEST_F(TrafficCarsTest, ItKeepsOutOfTheWayOfThePlayerComingDownItsSideOfTheRoad) {
  int lane = graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 600}), 14, 0);
  host::SceneObject& player = engine->CreateObject("Player car");
  player.set_tag("Player");
  player.set_layer(host::kCarLayer);
  auto& body = player.Add<host::RigidBody>();
  body.set_isKinematic(true);
  body.set_velocity({0, 0, -8});
  player.Add<host::BoxCollider>().set_size({1.8f, 1.2f, 4.2f});
  // Oncoming, half a car's width over the middle of the traffic's lane.
  player.SetPosition({-1.0f, 0.8f, 160});
  auto& t = Start();
  TrafficCar* car = t.Spawn(0, lane, 5);
  bool passed = Until(30, [&] {
    // Each poll moves the player 0.16 units, matching the 8 units/s set on its body at a step of
    // 0.02 s.
    player.SetPosition(player.position() - Vec3{0, 0, 8 * 0.02f});
    // Passing means ten units between centres, more than both half lengths together, so contacts
    // along the whole length of the cars are included.
    return car->object().position().z > player.position().z + 10;
  });
  EXPECT_TRUE(passed);
  EXPECT_EQ(car->playerContacts(), 0);
  EXPECT_LT(OffLane(lane, car->object().position()), 2.5f) << "it stayed on its side";
}

TEST_F(TrafficCarsTest, ItBrakesForAnObstacleInItsLaneAndStopsShortOfIt) {
  struct Case {
    float distance;  // from the car's start to the obstacle
    float limit;
  };
  // The second case has a higher limit and a longer run-up, so the car arrives faster and has to
  // begin braking earlier.
  for (Case k : {Case{60, 14}, Case{160, 20}}) {
    SCOPED_TRACE(k.distance);
    graph = std::make_shared<host::traffic::RoadGraph>();
    int lane = graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 600}), k.limit, 0);
    host::SceneObject& crate = engine->CreateObject("Crate");
    crate.SetPosition({0, 0.75f, 5 + k.distance});
    crate.Add<host::BoxCollider>().set_size({3, 1.5f, 1});
    auto& t = Start();
    TrafficCar* car = t.Spawn(0, lane, 5);
    Seconds(30);
    const float front = car->object().position().z + 2.15f;
    // The crate is 1 deep, so its near face is half a unit before its centre. In the first case
    // that is z = 64.5, and the car's centre must come to rest between about 56.35 and 61.85.
    const float face = crate.position().z - 0.5f;
    EXPECT_LT(std::abs(car->speed()), 0.3f);
    EXPECT_GT(face - front, 0.5f) << "it stopped short";
    EXPECT_LT(face - front, 6) << "close behind it";
    EXPECT_EQ(car->carContacts(), 0);
    engine->Destroy(*root->Get<host::traffic::TrafficSystem>());
    engine->Destroy(car->object());
    // The crate has to go as well: left at z = 65, it would stop the next car long before its own
    // crate at 165.
    engine->Destroy(crate);
    Seconds(0.1f);
  }
}

// Waiting on its brake costs nothing for long: its body sleeps well before the physics' own two
// seconds are up, and the car drives on once the way is clear.
TEST_F(TrafficCarsTest, ACarWaitingOnItsBrakeSleepsSoonAndDrivesOnWhenTheWayIsClear) {
  int lane = graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 600}), 14, 0);
  host::SceneObject& crate = engine->CreateObject("Crate");
  crate.SetPosition({0, 0.75f, 65});
  crate.Add<host::BoxCollider>().set_size({3, 1.5f, 1});
  auto& t = Start();
  TrafficCar* car = t.Spawn(0, lane, 5);
  const host::RigidBody& body = *car->object().Get<host::RigidBody>();
  // The body must carry the car's own setting.
  EXPECT_EQ(body.wheelSubsteps.speedThreshold, car->wheelSubsteps.speedThreshold);
  // The car starts at 5, so asking for more than 20 along keeps a low speed at the start from
  // passing for the stop at the crate.
  ASSERT_TRUE(Until(30, [&] { return car->along() > 20 && std::abs(car->speed()) < 0.4f; }));
  EXPECT_TRUE(Until(1.2f, [&] { return body.sleeping(); })) << "still awake 1.2 s after stopping";
  const Vec3 standing = car->object().position();
  Seconds(3);
  EXPECT_TRUE(body.sleeping());
  // A sleeping body must not creep: under a thousandth of a unit in 3 s.
  EXPECT_LT(host::Distance(car->object().position(), standing), 1e-3f);
  // The car stopped short of the crate, so no contact is lost that could wake the body; the car
  // must notice the clear lane and drive off.
  engine->Destroy(crate);
  EXPECT_TRUE(Until(5, [&] { return car->speed() > 3; })) << "it drives on";
  EXPECT_EQ(car->carContacts(), 0);
}

TEST_F(TrafficCarsTest, CarsFarFromThePlayerGoAndNewOnesJoinOutOfItsSight) {
  // A ring of road 1600 units round; the player stands on it, looking along +z.
  std::vector<Vec3> ring;
  // A radius of 255 gives about 1602 units, cut into 320 pieces of 1.125 degrees, some 5 units
  // each. It begins at (0, 0, -255), where the player stands, and heads towards +x.
  for (int i = 0; i <= 320; ++i) {
    float a = 360.0f * i / 320 * host::kDegToRad;
    ring.push_back({255 * std::sin(a), 0, -255 * std::cos(a)});
  }
  // Rounding leaves the sine of 360 degrees slightly off zero, so the last point is set to the
  // first to close the ring exactly.
  ring.back() = ring.front();
  int lane = graph->AddLane(ring, 14, 0);
  // The lane leads into itself, so a car reaching the end carries on at the start.
  graph->Connect(lane, lane);
  host::SceneObject& player = engine->CreateObject("Player car");
  player.set_tag("Player");
  player.SetPosition({0, 1, -255});
  host::SceneObject& eye = engine->CreateObject("Camera");
  eye.SetPosition({0, 3, -262});
  eye.SetEulerAngles({0, 0, 0});
  auto& t = Start(8);
  t.viewer = eye;
  t.keepRadius = 200;
  t.joinNear = 40;
  // Cars join between 40 and 180 from the player, inside the 200 within which they are kept, so a
  // new one isn't taken away at once.
  t.joinFar = 180;
  Seconds(1);
  EXPECT_EQ(t.cars().size(), 8u);
  // Far away, nothing seen: every car goes, and as many join near the player's new place.
  player.SetPosition({0, 1, 255});
  eye.SetPosition({0, 3, 262});
  eye.SetEulerAngles({0, 180, 0});
  // The count already includes the first eight, so the later check uses the difference.
  const int joined = t.stats().joined;
  Seconds(3);
  EXPECT_GE(t.stats().removed[static_cast<size_t>(Removal::kFar)], 8);
  ASSERT_EQ(t.cars().size(), 8u);
  EXPECT_GE(t.stats().joined - joined, 8);
  for (TrafficCar* car : t.cars()) {
    const Vec3 to = car->object().position() - eye.position();
    const Vec3 flat = host::Normalized(Vec3{to.x, 0, to.z});
    // The direction is flattened so the camera's height plays no part. A dot product below cos 70,
    // about 0.34, means the car is more than 70 degrees off the line of sight.
    EXPECT_LT(host::Dot(flat, eye.forward()), std::cos(70 * host::kDegToRad))
        << "joined in sight at " << car->object().position().x << ", "
        << car->object().position().z;
    EXPECT_LT(host::Length(to), 200);
  }
}

TEST_F(TrafficCarsTest, ACarOnItsRoofIsTakenAwayAndReplaced) {
  int lane = graph->AddLane(test::Straight({0, 0, 0}, {0, 0, 600}), 14, 0);
  auto& t = Start(1);
  Seconds(0.5f);
  ASSERT_EQ(t.cars().size(), 1u);
  TrafficCar* car = t.cars()[0];
  car->object().SetEulerAngles({0, 0, 180});
  // Lifted by 2 so that turning it over doesn't leave it stuck in the road; it drops onto its
  // roof.
  car->object().SetPosition(car->object().position() + Vec3{0, 2, 0});
  Seconds(4);
  EXPECT_EQ(t.stats().removed[static_cast<size_t>(Removal::kFlipped)], 1);
  ASSERT_EQ(t.cars().size(), 1u);
  EXPECT_NE(t.cars()[0], car);
  EXPECT_GT(t.cars()[0]->object().up().y, 0.9f);
  (void)lane;
}

TEST_F(TrafficCarsTest, ACarWhoseWheelIsDestroyedSaysSoOnceAndIsTakenAway) {
  // The name goes word for word into the message expected, so it must match how the car names the
  // wheel that the lambda picks.
  TakeAPartAway("rear left wheel", [](TrafficCar& car) -> host::Component& {
    auto wheels = car.object().FindAllInSubtree<host::WheelCollider>(true);
    // The rear pair is the farther back; the left of it.
    std::sort(wheels.begin(), wheels.end(), [&](auto* a, auto* b) {
      const Vec3 la = car.object().PointToLocal(a->object().position());
      const Vec3 lb = car.object().PointToLocal(b->object().position());
      return std::abs(la.z - lb.z) > 0.1f ? la.z < lb.z : la.x < lb.x;
    });
    return *wheels[0];
  });
}

TEST_F(TrafficCarsTest, ACarWhoseBodyIsDestroyedSaysSoOnceAndIsTakenAway) {
  TakeAPartAway("body", [](TrafficCar& car) -> host::Component& {
    return *car.object().Get<host::RigidBody>();
  });
}

}  // namespace
