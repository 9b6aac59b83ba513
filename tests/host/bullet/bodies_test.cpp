/*
 * Checks rigid bodies and colliders by building small scenes, running them in steps of 0.02 s and
 * comparing positions, velocities and contacts with values worked out by hand. The Bodies tests
 * run on Bullet alone, while Forces repeats its test on both backends. Objects with a collider but
 * no RigidBody serve as fixed ground. Changes made between steps are checked after further steps
 * have run.
 */
#include <cmath>
#include <stdexcept>

#include "host/colliders.h"
#include "host/wheel_collider.h"
#include "physics_fixture.h"

namespace {

using host::RigidBody;
using host::SceneObject;
using host::Vec3;

class Bodies : public ::testing::Test {
 protected:
  // The collider is added separately, by the scene helpers; this makes the object a moving body.
  RigidBody& Body(SceneObject& o, float mass = 1) {
    auto& body = o.Add<RigidBody>();
    body.set_mass(mass);
    return body;
  }
  test::PhysicsTest t{test::Backend::kBullet};
};

TEST_F(Bodies, FallAlongMinusYAtTheFixedStep) {
  SceneObject& o = t.Sphere("Ball", {0, 100, 0}, 0.5f);
  RigidBody& body = Body(o);
  // 25 steps are 0.5 s: the speed reaches 4.905 and the drop is 9.81 * 0.0004 * 325 = 1.275, so
  // the ball ends near y = 98.725.
  t.Steps(25);
  // Semi-implicit Euler: the drop after n steps is g dt² n (n + 1) / 2.
  EXPECT_NEAR(o.position().y, 100 - 9.81f * 0.0004f * 325, 1e-3f);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(o.position().x, 0, 1e-6f);
}

TEST_F(Bodies, ARestingBoxTouchesOnceAndSleeps) {
  t.Ground();
  std::vector<std::string> lines;
  SceneObject& box = t.Box("Crate", {0, 1, 0}, {1, 1, 1});
  RigidBody& body = Body(box, 20);
  box.Add<test::ContactLog>(&lines);
  t.Seconds(5);
  // One line after five seconds means that settling on the ground did not count as leaving and
  // entering again.
  EXPECT_EQ(lines, std::vector<std::string>{"Crate collision Ground"});
  // The ground's top is at y = 0, so a box of height 1 rests with its centre at 0.5.
  EXPECT_NEAR(box.position().y, 0.5f, 0.01f);
  EXPECT_TRUE(body.sleeping());
}

TEST_F(Bodies, SameInputsSameMotion) {
  auto run = [] {
    test::PhysicsTest run(test::Backend::kBullet);
    run.Ground();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 4; ++i) {
      // Each box is shifted 0.1 sideways and starts 0.01 above the one below, so the stack has
      // contacts to resolve as soon as it settles.
      SceneObject& b = run.Box("Crate", {0.1f * i, 0.5f + 1.01f * i, 0}, {1, 1, 1});
      b.Add<RigidBody>().set_mass(5);
      boxes.push_back(&b);
    }
    // Pulling the bottom box away sets the whole stack moving, which makes the result depend on
    // the order in which contacts are solved.
    boxes[0]->Get<RigidBody>()->set_velocity({3, 0, 1});
    run.Seconds(2);
    std::vector<float> out;
    for (SceneObject* b : boxes) {
      Vec3 p = b->position();
      out.insert(out.end(), {p.x, p.y, p.z, b->rotation().w});
    }
    return out;
  };
  // Compared exactly, without a tolerance: anything that varies between two runs, such as an order
  // taken from addresses, would show up here.
  EXPECT_EQ(run(), run());
}

TEST_F(Bodies, MovingTheTransformKeepsTheVelocity) {
  SceneObject& o = t.Sphere("Ball", {0, 10, 0}, 0.5f);
  RigidBody& body = Body(o);
  t.Steps(10);
  Vec3 v = body.velocity();
  o.SetPosition({5, 50, 0});
  t.Steps(1);
  EXPECT_NEAR(o.position().x, 5, 1e-5f);
  // After 10 steps v.y is about -1.962. The next step adds -0.196 and then moves the ball, so it
  // ends near 50 - 2.158 * 0.02 = 49.957.
  EXPECT_NEAR(o.position().y, 50 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST_F(Bodies, TurnAboutTheCentreOfMass) {
  SceneObject& o = t.Box("Car", {3, 2, 1}, {2, 1, 4});
  o.SetEulerAngles({0, 30, 0});
  RigidBody& body = Body(o, 1500);
  body.set_useGravity(false);
  // From here the object's origin and the body's centre differ, so each pose has to be converted
  // between them; an error in that would add up as drift over the steps.
  body.set_centerOfMass({0, -0.4f, 0.5f});
  t.Steps(5);
  EXPECT_NEAR(host::Distance(o.position(), {3, 2, 1}), 0, 1e-4f) << "resting body drifted";
  Vec3 com = o.PointToWorld(body.centerOfMass());
  body.set_angularVelocity({0, 2, 0});
  t.Steps(20);
  EXPECT_NEAR(host::Distance(o.PointToWorld(body.centerOfMass()), com), 0, 1e-3f);
  // The origin circles the centre of mass at 0.5 units from the vertical axis. Undamped, 2 rad/s
  // over 0.4 s turns it 0.8 rad, which moves it 2 * 0.5 * sin(0.4) = 0.39.
  EXPECT_GT(host::Distance(o.position(), {3, 2, 1}), 0.3f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndPush) {
  t.Ground();
  SceneObject& crate = t.Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  RigidBody& body = Body(crate, 10);
  SceneObject& pusher = t.Box("Pusher", {-3, 0.6f, 0}, {1, 1, 3});
  Body(pusher).set_isKinematic(true);
  for (int i = 0; i < 50; ++i) {
    // 50 moves of 0.05 take the pusher from x = -3 to -0.5. Its face meets the crate's at -0.5
    // after 40 of them and ends at 0, so a crate of half width 0.5 has to be near x = 0.5.
    pusher.SetPosition(pusher.position() + Vec3{0.05f, 0, 0});
    t.Steps(1);
  }
  EXPECT_NEAR(pusher.position().y, 0.6f, 1e-6f);  // no gravity on it
  EXPECT_GT(crate.position().x, 0.45f);           // pushed along by the pusher's face, now at x = 0
  EXPECT_FALSE(body.sleeping());
}

TEST_F(Bodies, SleepAndWakeUp) {
  SceneObject& o = t.Sphere("Ball", {0, 10, 0}, 0.5f);
  RigidBody& body = Body(o);
  t.Steps(5);
  body.Sleep();
  t.Steps(5);
  EXPECT_TRUE(body.sleeping());
  // Sleep also clears the velocity, so the ball hangs in mid-air and starts again from rest when
  // woken.
  EXPECT_EQ(body.velocity(), Vec3{});
  float y = o.position().y;
  body.WakeUp();
  t.Steps(5);
  EXPECT_FALSE(body.sleeping());
  EXPECT_LT(o.position().y, y - 0.01f);
}

TEST_F(Bodies, MeshGroundHoldsSpheresAndCapsules) {
  SceneObject& terrain = t.engine->CreateObject("Terrain");
  terrain.SetPosition({-50, 0, -50});
  // 11 samples at a spacing of 10 span 100 units, and the object's offset of -50 centres them on
  // the origin.
  std::vector<float> flat(11 * 11, 0.0f);
  terrain.Add<host::MeshCollider>().SetHeightField(flat, 11, 11, 10);
  SceneObject& ball = t.Sphere("Ball", {1, 3, 1}, 0.5f);
  Body(ball);
  SceneObject& pill = t.engine->CreateObject("Pill");
  pill.SetPosition({-3, 3, 2});
  pill.Add<host::CapsuleCollider>();  // radius 0.5, 2 long, upright
  // The strong angular drag keeps the upright capsule from tipping over; only while upright does
  // its centre rest at 1.0, half its length.
  Body(pill).set_angularDrag(5);
  t.Seconds(3);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(pill.position().y, 1.0f, 0.02f);
  host::CastHit hit;
  // x = z = 10 falls exactly on a height sample, where several triangles meet, and the ray must
  // not slip between them.
  ASSERT_TRUE(t.physics().Raycast({10, 5, 10}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->object().name(), "Terrain");
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

TEST_F(Bodies, IgnoredLayersFallThrough) {
  t.Ground().set_layer(4);
  SceneObject& ball = t.Sphere("Ball", {0, 1, 0}, 0.5f);
  ball.set_layer(5);
  Body(ball);
  t.physics().IgnoreLayerPair(4, 5);
  t.Seconds(1);
  // One second of free fall from y = 1 ends near -4, well below the ground box, whose underside is
  // at -1.
  EXPECT_LT(ball.position().y, -2);
}

// Parts of bodies removed while the world holds them: the rest goes on.
TEST_F(Bodies, RemovingPartsMidSimulation) {
  t.Ground();
  SceneObject& cart = t.Box("Cart", {0, 2, 0}, {2, 0.5f, 2});
  Body(cart, 50);
  // As a child of the cart this box belongs to the cart's body, so destroying it later takes a
  // shape away from a body that is moving.
  SceneObject& side = t.Box("Side", {0, 2.5f, 1.5f}, {2, 0.5f, 0.5f}, &cart);
  host::WheelCollider& wheel = t.engine->CreateObject("Wheel", &cart).Add<host::WheelCollider>();
  SceneObject& crate = t.Box("Crate", {0, 3, 0}, {1, 1, 1});
  Body(crate, 5);
  t.Steps(10);
  t.engine->Destroy(side);
  t.engine->Destroy(wheel);
  t.Steps(10);
  // Only the body goes; the object and its own box collider remain.
  t.engine->Destroy(*cart.Get<RigidBody>());
  t.Steps(30);
  EXPECT_GT(crate.position().y, 1.0f) << "the cart's box stays as a static shape";
  t.engine->Destroy(cart);
  t.Seconds(1);
  // The crate has to notice that its support has gone and fall to the ground; left asleep, it
  // would hang in the air.
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, MeshesRefuseBrokenIndices) {
  auto& mesh = t.engine->CreateObject("Terrain").Add<host::MeshCollider>();
  std::vector<Vec3> tri{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // Two indices do not make a whole triangle; in the next call index 3 is out of range for three
  // vertices.
  EXPECT_THROW(mesh.SetMesh(tri, {0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh.SetMesh(tri, {0, 1, 3}), std::invalid_argument);
  // A refused mesh leaves nothing behind, not even the valid part of its indices.
  EXPECT_TRUE(mesh.triangles().empty());
  t.Steps(1);  // an empty mesh is simply no ground
}

// Both backends turn forces into the same velocity change.
class Forces : public ::testing::TestWithParam<test::Backend> {};

TEST_P(Forces, ModesChangeTheVelocity) {
  // A force of 10 on mass 2 over 0.02 s gives 0.1, an acceleration 0.2, an impulse 5 and a
  // velocity change 10: the first two depend on the step length, and only force and impulse on the
  // mass.
  struct Case {
    host::PushKind mode;
    float expected;  // velocity along x after one step of 0.02 s, mass 2
  } cases[] = {{host::PushKind::kForce, 10 / 2.0f * 0.02f},
               {host::PushKind::kAcceleration, 10 * 0.02f},
               {host::PushKind::kImpulse, 10 / 2.0f},
               {host::PushKind::kVelocityChange, 10}};
  test::PhysicsTest t(GetParam());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject& o = t.Sphere("Ball", {0, 10, 0}, 0.5f);
    RigidBody& body = o.Add<RigidBody>();
    body.set_mass(2);
    body.set_useGravity(false);
    body.AddForce({10, 0, 0}, c.mode);
    t.Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    t.Steps(1);  // taken once
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    // Each case starts a ball at the same spot, so the previous one has to go first or the two
    // would overlap.
    t.engine->Destroy(o);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Forces,
                         ::testing::Values(test::Backend::kKinematic, test::Backend::kBullet),
                         test::BackendName);

}  // namespace
