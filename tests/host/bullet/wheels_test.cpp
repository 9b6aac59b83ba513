#include <algorithm>
#include <cmath>

#include "car_fixture.h"

namespace {

using host::Vec3;
using host::WheelCollider;

class Wheels : public test::CarTest {};

// The drive the game's autoplay does: full throttle, brake-and-reverse to rest, reverse.
TEST_F(Wheels, AccelerateBrakeToRestAndReverse) {
  t.Seconds(1);
  Controls(1450);
  ASSERT_TRUE(RunUntil(10, [&] { return Kmh() > 30; }));
  Controls(-900);
  float before = Kmh();
  t.Seconds(0.5f);
  EXPECT_LT(Kmh(), before - 2) << "-900 slows a car rolling forward";
  ASSERT_TRUE(RunUntil(10, [&] { return Kmh() < 0; }));
  t.Seconds(2);
  EXPECT_LT(Kmh(), -5) << "and then drives it backwards";
  Controls(0, 50000);
  ASSERT_TRUE(RunUntil(10, [&] { return std::abs(Kmh()) < 0.1f; }));
  EXPECT_LT(std::abs(Heading()), 3) << "straight on a straight road";
}

TEST_F(Wheels, HandBrakeLocksTheRearWheels) {
  t.Seconds(1);
  body->set_velocity(car->forward() * 10);
  Controls(0, 50000);
  t.Seconds(0.5f);
  EXPECT_EQ(RL().rpm(), 0);
  EXPECT_EQ(RR().rpm(), 0);
  EXPECT_GT(FL().rpm(), 50) << "front wheels roll on";
  ASSERT_TRUE(RunUntil(6, [&] { return std::abs(Kmh()) < 0.05f; }));
}

// Torque and brake written together: the brake holds the wheel up to its own torque.
TEST_F(Wheels, MotorAndBrakeAtOnce) {
  t.Seconds(1);
  Controls(1450, 50000);
  t.Seconds(2);
  EXPECT_LT(std::abs(Kmh()), 0.1f);
  EXPECT_EQ(RL().rpm(), 0);
  // Within the tyres' grip the brake takes its torque off the motor's.
  Controls(600, 300);
  t.Seconds(2);
  float with_brake = Kmh();
  EXPECT_GT(with_brake, 3);
  Controls(300, 0);
  body->set_velocity({});
  t.Seconds(2);
  EXPECT_NEAR(Kmh(), with_brake, with_brake * 0.05f);
}

TEST_F(Wheels, PositiveSteerTurnsRight) {
  t.Seconds(1);
  body->set_velocity(car->forward() * 8);
  Controls(0, 0, 20);
  t.Seconds(2);
  EXPECT_GT(Heading(), 20);
  EXPECT_GT(car->position().x, 1);
  Controls(0, 0, -20);
  t.Seconds(4);
  EXPECT_LT(Heading(), 0);
}

// The rear grip the car controller sets while the hand brake is held makes the car slide.
TEST_F(Wheels, LowRearStiffnessTurnsTheCarFaster) {
  auto run = [this](float forward, float sideways) {
    // Same start for both: rolling at 40 km/h, then steer.
    car->SetPosition({0, 0.4f, 0});
    car->SetRotation(host::Quat::Identity());
    body->set_angularVelocity({});
    body->set_velocity({0, 0, 40 / 3.6f});
    Rear(1, 1);
    Controls(0);
    t.Seconds(1);
    Rear(forward, sideways);
    Controls(0, 0, 25);
    t.Seconds(0.6f);
    return body->angularVelocity().y;
  };
  float grip = run(1, 1);
  float slide = run(0.05f, 0.085f);
  EXPECT_GT(grip, 0.2f);
  EXPECT_GT(slide, grip * 1.3f);
}

TEST_F(Wheels, RpmGivesTheBodySpeed) {
  t.Seconds(1);
  Controls(1450);
  ASSERT_TRUE(RunUntil(10, [&] { return Kmh() > 40; }));
  Controls(0);
  t.Seconds(2);
  for (WheelCollider* w : wheels) {
    // The car controller's reading: circumference x rpm x 60 / 1000.
    float kmh = w->radius * 6.2831855f * w->rpm() * 60 / 1000;
    EXPECT_NEAR(kmh, Kmh(), Kmh() * 0.02f) << w->object().name();
  }
}

// Grip must not depend on how finely the wheels are sub-stepped: neither pulling away nor a
// reversed motor slowing the car (which must not lock the wheels on coarse steps).
TEST_F(Wheels, SubStepsDoNotChangeTheDrive) {
  struct Run {
    float driven, braked;  // km/h
  };
  auto run = [this](int steps) {
    car->SetPosition({0, 0.4f, 0});
    car->SetRotation(host::Quat::Identity());
    body->set_velocity({});
    body->set_angularVelocity({});
    Controls(0, 50000);
    t.Seconds(1);
    RL().SetSubsteps(100, steps, steps);
    Controls(600);
    t.Seconds(2);
    Run r{Kmh(), 0};
    body->set_velocity(car->forward() * 6);
    Controls(0);
    t.Seconds(0.5f);  // the wheels spin up to the new speed
    float rolling = Kmh();
    Controls(-900);
    t.Seconds(0.5f);
    r.braked = rolling - Kmh();
    return r;
  };
  Run coarse = run(1), fine = run(12);
  EXPECT_GT(coarse.driven, 10);
  EXPECT_NEAR(fine.driven, coarse.driven, coarse.driven * 0.05f);
  EXPECT_GT(coarse.braked, 5) << "km/h lost in half a second";
  EXPECT_NEAR(fine.braked, coarse.braked, coarse.braked * 0.05f);
}

TEST_F(Wheels, RestingCarHoldsStillAndSleeps) {
  t.Seconds(1);
  Controls(0, 50000);
  Vec3 at = car->position();
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    t.Steps(1);
    worst = std::max(worst, host::Length(body->velocity()));
  }
  EXPECT_LT(worst, 0.01f) << "braking at standstill shakes";
  EXPECT_LT(host::Distance(car->position(), at), 0.005f);
  EXPECT_TRUE(body->sleeping());
  Controls(1450);
  t.Seconds(1);
  EXPECT_GT(Kmh(), 3) << "a sleeping car wakes when driven";
}

// On a 10° slope: the hand brake holds it facing downhill, tyre grip holds it across.
TEST_F(Wheels, NoCreepOnASlope) {
  host::SceneObject& ground = *t.engine->FindObject("Ground");
  ground.SetEulerAngles({10, 0, 0});
  struct Case {
    const char* what;
    float heading;
    float brake;
  } cases[] = {{"facing downhill, hand brake", 0, 50000}, {"across the slope, no brake", 90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->SetRotation(ground.rotation() * host::Quat::Euler(0, c.heading, 0));
    car->SetPosition(ground.rotation() * Vec3{0, 0.45f, 0});
    body->set_velocity({});
    body->set_angularVelocity({});
    Controls(0, c.brake);
    t.Seconds(1.5f);
    Vec3 at = car->position();
    t.Seconds(5);
    EXPECT_LT(host::Distance(car->position(), at), 0.01f);
  }
}

TEST_F(Wheels, ATriggerUnderAWheelIsNotGround) {
  host::SceneObject& pad = t.Box("Pad", {0, 0.2f, 0}, {4, 0.4f, 6});
  pad.Get<host::BoxCollider>()->set_isTrigger(true);
  t.Seconds(2);
  EXPECT_NEAR(car->position().y, 0.395f, 0.01f);
  for (WheelCollider* w : wheels) {
    host::WheelHit hit;
    ASSERT_TRUE(w->GroundHit(hit)) << w->object().name();
    EXPECT_EQ(hit.collider->object().name(), "Ground");
    EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 300);
  }
}

TEST_F(Wheels, LandingFromAFewMetres) {
  car->SetPosition({0, 3, 0});
  t.Seconds(0.5f);
  EXPECT_FALSE(RL().grounded());
  t.Seconds(4);
  EXPECT_NEAR(car->position().y, 0.395f, 0.02f);
  Vec3 up = car->up();
  EXPECT_GT(up.y, 0.999f) << "lands upright";
  EXPECT_LT(host::Length(body->velocity()), 0.05f);
}

TEST_F(Wheels, SpinInTheAir) {
  car->SetPosition({0, 20, 0});
  body->set_useGravity(false);
  t.Steps(1);
  Controls(100);
  t.Seconds(0.5f);
  float spun = RL().rpm();
  EXPECT_NEAR(spun, 100 / (0.5f * 20 * 0.35f * 0.35f) * 0.5f * 60 / 6.2831855f, 1);
  EXPECT_EQ(FL().rpm(), 0);
  Controls(0);
  t.Seconds(0.5f);
  EXPECT_NEAR(RL().rpm(), spun, 1e-3f) << "a free wheel keeps spinning";
  Controls(0, 200);
  t.Seconds(0.5f);
  EXPECT_EQ(RL().rpm(), 0) << "the brake stops it and never turns it back";
}

TEST_F(Wheels, WorldPoseFollowsSuspensionSteerAndSpin) {
  t.Seconds(1);
  Vec3 p;
  host::Quat q;
  FL().WorldPose(p, q);
  Vec3 mount = FL().object().position();
  EXPECT_NEAR(p.x, mount.x, 1e-4f);
  EXPECT_NEAR(p.y, 0.35f, 0.005f) << "the wheel centre stands one radius above the ground";
  Controls(0, 0, 30);
  body->set_velocity({0, 0, 1});
  t.Steps(1);
  FL().WorldPose(p, q);
  Vec3 axle = q * Vec3::Right();  // spin turns about the axle, so it shows the steer alone
  EXPECT_NEAR(std::atan2(-axle.z, axle.x) * host::kRadToDeg, 30 + Heading(), 0.5f);
}

TEST_F(Wheels, WithoutItsBodyAWheelIsPosedByItsObject) {
  t.Seconds(1);
  t.engine->Destroy(*body);
  t.Steps(1);
  Vec3 p;
  host::Quat q;
  FL().WorldPose(p, q);
  EXPECT_FALSE(FL().simulation().simulated);
  EXPECT_EQ(p, FL().object().position());
}

TEST_F(Wheels, OnlyTheCarsLayersAreGround) {
  t.Box("Ramp", {0, 0.25f, 0}, {3, 0.5f, 6}).set_layer(5);
  t.physics().IgnoreLayerPair(host::kCarLayer, 5);
  t.Seconds(2);
  EXPECT_NEAR(car->position().y, 0.395f, 0.01f);
}

}  // namespace
