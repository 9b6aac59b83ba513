/*
 * Casts rays and boxes into one fixed scene on both backends, and both must give the same answers.
 * Each table row holds a cast and the object, distance and surface expected from it. The table
 * tests cast before any physics step, so queries have to work on a scene that was only just built.
 * The last test steps once and then changes the scene, to catch answers taken from stored poses.
 */
#include <optional>

#include "host/layers.h"
#include "physics_fixture.h"

namespace {

using host::CastHit;
using host::kAllLayers;
using host::Quat;
using host::QueryTriggers;
using host::Vec3;

// Ground (top at y = 0), a car on the "Car" layer (y 2.5 to 3.5), a trigger above it (from
// y = 5.5), a ball at x = 10 (y 1 to 3) and an inactive box at x = 20.
class Casts : public ::testing::TestWithParam<test::Backend> {
 protected:
  Casts() : t(GetParam()) {
    t.Ground();
    t.Box("Car", {0, 3, 0}, {2, 1, 4}).set_layer(host::kCarLayer);
    t.Box("Gate", {0, 6, 0}, {4, 1, 4}).Get<host::BoxCollider>()->set_isTrigger(true);
    t.Sphere("Ball", {10, 2, 0}, 1);
    // Stands in the way of the ray cast down at x = 20, which has to reach the ground as if the
    // box were not there.
    t.Box("Hidden", {20, 2, 0}, {2, 2, 2}).SetActiveFlag(false);
  }
  test::PhysicsTest t;
};

// A set bit is a layer the cast may meet, so inverting the car's bit keeps every other layer, the
// ground's included.
const uint32_t kNotCars = ~host::GetLayerMask({"Car"});

struct RayCase {
  const char* what;
  Vec3 origin, direction;
  // Measured in world units along the direction, whatever the direction's own length.
  float maxDistance;
  uint32_t mask;
  QueryTriggers triggers;
  const char* hit;  // nullptr: nothing
  float distance;
  Vec3 normal;
};

// Distances follow from the scene's heights: from y = 10 the gate's top at 6.5 is 3.5 away, the
// car's at 3.5 is 6.5 away and the ball's at 3 is 7 away. The sideways ray at y = 2 passes below
// the car and meets the ball at x = 9, which is 14 from -5. A shape that contains the start is not
// hit, and a zero direction hits nothing.
const RayCase kRays[] = {
    {"down onto the plane",
     {30, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Ground",
     10,
     {0, 1, 0}},
    {"looks through triggers",
     {0, 10, 0},
     {0, -2, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Car",
     6.5f,
     {0, 1, 0}},
    {"stops at triggers when asked",
     {0, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kHit,
     "Gate",
     3.5f,
     {0, 1, 0}},
    {"mask without cars",
     {0, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     kNotCars,
     QueryTriggers::kIgnore,
     "Ground",
     10,
     {0, 1, 0}},
    {"mask of cars only",
     {0, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     host::LayerBit(host::kCarLayer),
     QueryTriggers::kIgnore,
     "Car",
     6.5f,
     {0, 1, 0}},
    {"too short",
     {30, 10, 0},
     {0, -1, 0},
     9.9f,
     kAllLayers,
     QueryTriggers::kIgnore,
     nullptr,
     0,
     {}},
    {"onto the ball",
     {10, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Ball",
     7,
     {0, 1, 0}},
    {"sideways under the car to the ball",
     {-5, 2, 0},
     {1, 0, 0},
     100,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Ball",
     14,
     {-1, 0, 0}},
    {"inactive objects are not there",
     {20, 10, 0},
     {0, -1, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Ground",
     10,
     {0, 1, 0}},
    {"from inside the car",
     {0, 3, 0},
     {0, -1, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     "Ground",
     3,
     {0, 1, 0}},
    {"no direction",
     {0, 10, 0},
     {0, 0, 0},
     host::kUnlimited,
     kAllLayers,
     QueryTriggers::kIgnore,
     nullptr,
     0,
     {}},
};

TEST_P(Casts, Rays) {
  for (const RayCase& c : kRays) {
    SCOPED_TRACE(c.what);
    CastHit hit;
    bool found = t.physics().Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // A mismatch has to end the test here, because the lines below read hit.collider and c.hit,
    // and c.hit is null in the rows that expect no hit.
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->object().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Normalizing matters for the row with direction (0, -2, 0): its 6.5 is a true distance, not a
    // multiple of the vector.
    Vec3 along = c.origin + host::Normalized(c.direction) * c.distance;
    EXPECT_NEAR(host::Distance(hit.point, along), 0, 1e-3f);
    EXPECT_NEAR(host::Distance(hit.normal, c.normal), 0, 1e-3f);
  }
}

struct BoxCase {
  const char* what;
  Vec3 center, half;
  Quat orientation;
  uint32_t mask;
  const char* hit;
  // How far the box's centre travels before the box touches, not the distance to the surface.
  float distance;
  float surfaceY;  // height of the point hit
};

const BoxCase kBoxes[] = {
    {"ground below a spawn point",
     {30, 10, 0},
     {1, 0.5f, 2},
     Quat::Identity(),
     kAllLayers,
     "Ground",
     9.5f,
     0},
    {"past the cars to the ground",
     {0, 10, 0},
     {1, 0.5f, 2},
     Quat::Identity(),
     kNotCars,
     "Ground",
     9.5f,
     0},
    {"onto the car", {0, 10, 0}, {1, 0.5f, 2}, Quat::Identity(), kAllLayers, "Car", 6, 3.5f},
    {"onto the ball",
     {10, 10, 0},
     {0.5f, 0.5f, 0.5f},
     Quat::Identity(),
     kAllLayers,
     "Ball",
     6.5f,
     3},
    {"a box on its edge",
     {30, 10, 0},
     {1, 1, 1},
     Quat::Euler(0, 0, 45),
     kAllLayers,
     "Ground",
     10 - 1.41421f,
     0},
    {"starting inside the car",
     {0, 3, 0},
     {0.5f, 0.5f, 0.5f},
     Quat::Identity(),
     kAllLayers,
     "Ground",
     2.5f,
     0},
};

TEST_P(Casts, BoxesDown) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.what);
    CastHit hit;
    // No trigger argument is passed, so the rows at x = 0 also check that the default looks
    // through the gate above the car.
    ASSERT_TRUE(t.physics().BoxCast(c.center, c.half, {0, -1, 0}, hit, c.orientation,
                                    host::kUnlimited, c.mask));
    EXPECT_EQ(hit.collider->object().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 0.03f);  // Bullet rounds box corners a little
    EXPECT_NEAR(hit.point.y, c.surfaceY, 0.03f);
    // Accepts a normal up to about 45 degrees from vertical.
    EXPECT_GT(hit.normal.y, 0.7f);
  }
}

TEST_P(Casts, SeeTheSceneAsItStandsNow) {
  // Lets the backend take in the first poses, so that a cast relying on them would now give the
  // old answer.
  t.Steps(1);
  host::SceneObject& car = *t.engine->FindObject("Car");
  car.SetPosition({50, 3, 0});
  CastHit hit;
  // No step runs between the move and the cast; a stale car would leave the ground as the only
  // thing under x = 50.
  ASSERT_TRUE(t.physics().Raycast({50, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, car.Get<host::Collider>());
  car.SetActiveFlag(false);
  ASSERT_TRUE(t.physics().Raycast({50, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->object().name(), "Ground");
}

INSTANTIATE_TEST_SUITE_P(Backends, Casts,
                         ::testing::Values(test::Backend::kKinematic, test::Backend::kBullet),
                         test::BackendName);

}  // namespace
