#include "vehicle/car_control_script1.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/audio_source.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/wheel_collider.h"
#include "host_fixture.h"

namespace {

constexpr float kStep = 0.02f;  // one frame = one physics step
constexpr float kRadius = 0.35f;

// A car whose wheels turn as the test says: no backend simulates them here.
class CarControlTest : public test::HostTest {
 protected:
  CarControlTest() {
    ground = &Object("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->Add<host::BoxCollider>().set_size({100, 1, 100});

    car = &Object("Car");
    car->SetPosition({0, 0.5f, 0});
    body = &car->Add<host::RigidBody>();
    body->set_centerOfMass({0.25f, 0.1f, 0.1f});
    script = &car->Add<CarControlScript1>();
    script->centerOfMass = {9, -0.3f, 0.2f};
    script->gearRatio = {20, 50, 90};
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const host::Vec3 spots[] = {
        {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    host::Ref<host::WheelCollider>* colliders[] = {&script->WheelFL, &script->WheelFR,
                                                   &script->WheelRL, &script->WheelRR};
    host::ObjectRef* meshes[] = {&script->WheelFLTrans, &script->WheelFRTrans,
                                 &script->WheelRLTrans, &script->WheelRRTrans};
    for (int i = 0; i < 4; ++i) {
      host::SceneObject& w = Object(names[i], car);
      w.SetLocalPosition(spots[i]);
      wheels[i] = &w.Add<host::WheelCollider>();
      wheels[i]->radius = kRadius;
      // A grip that is not 1, so that the literal 1 of the hand brake shows.
      wheels[i]->forwardFriction.stiffness = 1.7f;
      wheels[i]->sidewaysFriction.stiffness = 1.3f;
      wheels[i]->forwardFriction.extremumSlip = 0.33f;
      *colliders[i] = *wheels[i];
      mesh[i] = &Object((std::string(names[i]) + " mesh").c_str(), car);
      mesh[i]->SetLocalPosition(spots[i]);
      *meshes[i] = *mesh[i];
    }
    audio = &car->Add<host::AudioSource>();
    script->audio = *audio;
  }

  host::WheelCollider& FL() { return *wheels[0]; }
  host::WheelCollider& FR() { return *wheels[1]; }
  host::WheelCollider& RL() { return *wheels[2]; }
  host::WheelCollider& RR() { return *wheels[3]; }
  host::Input& input() { return engine->Get<host::Input>(); }

  // Every wheel turns so that the rear-left one reads `kmh` in the script's formula: exactly
  // where single precision can get there (with a slightly different radius, if need be), else
  // within a thousandth.
  void Roll(float kmh) {
    float radius = kRadius, omega = OmegaFor(kmh, radius);
    for (int i = 0; i < 200 && Raw(radius, Rpm(omega)) != kmh; ++i) {
      radius = kRadius + i * 0.0001f;
      omega = OmegaFor(kmh, radius);
    }
    if (Raw(radius, Rpm(omega)) != kmh) radius = kRadius, omega = OmegaFor(kmh, radius);
    ASSERT_NEAR(Raw(radius, Rpm(omega)), kmh, 1e-3f);
    for (host::WheelCollider* w : wheels) {
      w->radius = radius;
      Spin(*w, omega);
      ASSERT_EQ(w->rpm(), Rpm(omega));
    }
  }
  // The wheel turns at `omega` radians a second on the ground, as a simulating backend leaves it.
  static void Spin(host::WheelCollider& w, float omega) {
    w.simulation().omega = omega;
    w.simulation().grounded = true;
  }
  static float Rpm(float omega) { return omega * 60.0f / 6.28318531f; }
  static float Raw(float radius, float rpm) { return radius * 6.2831855f * rpm * 60.0f / 1000.0f; }
  // The spin near the ideal one that gives `kmh` exactly, or the ideal one.
  static float OmegaFor(float kmh, float radius) {
    const float ideal = kmh * 1000.0f / (3600.0f * radius);
    float omega = ideal;
    for (int i = 0; i < 64; ++i) omega = std::nextafter(omega, -INFINITY);
    for (int i = 0; i < 128; ++i, omega = std::nextafter(omega, INFINITY))
      if (Raw(radius, Rpm(omega)) == kmh) return omega;
    return ideal;
  }
  // One frame with one physics step.
  void Step() { Frames(1, kStep); }
  // Keys reach the scripts in a frame's input phase, after its physics: a frame without
  // physics hands them over, so the next step sees them.
  void Hold(host::Key key) {
    input().PressKey(key);
    engine->Step(0);
  }
  void Release(host::Key key) {
    input().ReleaseKey(key);
    engine->Step(0);
  }

  host::SceneObject* ground = nullptr;
  host::SceneObject* car = nullptr;
  host::RigidBody* body = nullptr;
  CarControlScript1* script = nullptr;
  host::WheelCollider* wheels[4] = {};
  host::SceneObject* mesh[4] = {};
  host::AudioSource* audio = nullptr;
};

TEST_F(CarControlTest, StartTakesTheCentreOfMassAndTheRearRightGrip) {
  RR().forwardFriction.stiffness = 2.5f;
  RR().sidewaysFriction.stiffness = 2.25f;
  Step();
  EXPECT_EQ(body->centerOfMass(), (host::Vec3{0.25f, -0.3f, 0.2f}));  // x stays the body's
  EXPECT_EQ(script->myForwardFriction, 2.5f);
  EXPECT_EQ(script->mySidewaysFriction, 2.25f);
  EXPECT_EQ(script->slipForwardFriction, 0.05f);
  EXPECT_EQ(script->slipSidewaysFriction, 0.085f);
  EXPECT_EQ(script->rigidbody.get(), body);
}

TEST_F(CarControlTest, SpeedIsRoundedHalvesToEven) {
  // A raw 0.5 cannot come out of the single-precision formula: its neighbours are
  // 0.49999997 and 0.50000006, which read 0 and 1.
  const struct {
    float raw, shown;
  } cases[] = {{1.5f, 2},        {2.5f, 2},        {3.5f, 4},  {-2.5f, -2},
               {0.49999997f, 0}, {0.50000006f, 1}, {-0.4f, 0}, {149.6f, 150}};
  for (const auto& c : cases) {
    Roll(c.raw);
    ASSERT_EQ(Raw(RL().radius, RL().rpm()), c.raw) << "the case needs an exact raw speed";
    Step();
    EXPECT_EQ(script->currentSpeed, c.shown) << "raw " << c.raw;
  }
}

TEST_F(CarControlTest, DriveTorqueIsCutAtTheTopAndTheReverseSpeed) {
  const struct {
    float kmh;
    host::Key key;
    float motor;
  } cases[] = {
      {0, host::Key::kW, 50},     {149, host::Key::kW, 50},  {150, host::Key::kW, 0},
      {170, host::Key::kW, 0},    {-49, host::Key::kS, -50}, {-50, host::Key::kS, 0},
      {-49.5f, host::Key::kS, 0},  // reads -50 after rounding
      {20, host::Key::kS, -50},    // braking against the roll is allowed
  };
  for (const auto& c : cases) {
    Roll(c.kmh);
    Hold(c.key);
    Step();
    EXPECT_EQ(RL().motorTorque, c.motor) << c.kmh << " km/h";
    EXPECT_EQ(RR().motorTorque, c.motor) << c.kmh << " km/h";
    EXPECT_EQ(FL().motorTorque + FR().motorTorque, 0);
    Release(c.key);
    Step();
  }
}

TEST_F(CarControlTest, TheHandBrakeOfTheLastStepCutsTheDrive) {
  Roll(0);
  Hold(host::Key::kW);
  Hold(host::Key::kSpace);
  Step();  // Control ran before the brake was seen
  EXPECT_EQ(RL().motorTorque, 50);
  Step();
  EXPECT_EQ(RL().motorTorque, 0);
  Release(host::Key::kSpace);
  Step();  // still the brake of the step before
  EXPECT_EQ(RL().motorTorque, 0);
  Step();
  EXPECT_EQ(RL().motorTorque, 50);
}

TEST_F(CarControlTest, CoastingDragWhileTheThrottleKeysAreUp) {
  const struct {
    const char* what;
    std::vector<host::Key> keys;
    float analog;
    float rear_brake;
  } cases[] = {
      {"nothing held", {}, 0, 30},
      {"W", {host::Key::kW}, 0, 0},
      {"S", {host::Key::kS}, 0, 0},
      {"up and down arrows together", {host::Key::kUpArrow, host::Key::kDownArrow}, 0, 0},
      {"a stick alone is no button", {}, 1, 30},
  };
  Roll(40);
  for (const auto& c : cases) {
    for (host::Key k : c.keys) Hold(k);
    input().SetAnalogAxis("Vertical", c.analog);
    Step();
    EXPECT_EQ(RL().brakeTorque, c.rear_brake) << c.what;
    EXPECT_EQ(RR().brakeTorque, c.rear_brake) << c.what;
    for (host::Key k : c.keys) Release(k);
  }
}

TEST_F(CarControlTest, SteeringLockFallsWithTheBodySpeed) {
  const struct { float speed, steer; } cases[] = {{0, 10}, {25, 5.5f}, {50, 1}, {80, 1}};
  Hold(host::Key::kD);
  for (const auto& c : cases) {
    body->set_velocity({0, 0, c.speed});
    Step();
    EXPECT_FLOAT_EQ(FL().steerAngle, c.steer) << c.speed << " m/s";
    EXPECT_FLOAT_EQ(FR().steerAngle, c.steer) << c.speed << " m/s";
    EXPECT_EQ(RL().steerAngle, 0);
  }
  Release(host::Key::kD);
  Hold(host::Key::kA);
  body->set_velocity({});
  Step();
  EXPECT_EQ(FL().steerAngle, -10);
}

struct Grip {
  float forward, sideways;
};

Grip RearGrip(const host::WheelCollider& rl, const host::WheelCollider& rr) {
  EXPECT_EQ(rl.forwardFriction.stiffness, rr.forwardFriction.stiffness);
  EXPECT_EQ(rl.sidewaysFriction.stiffness, rr.sidewaysFriction.stiffness);
  return {rr.forwardFriction.stiffness, rr.sidewaysFriction.stiffness};
}

TEST_F(CarControlTest, HandBrakeBranchesBySpeed) {
  const struct {
    float kmh;
    float front_brake, rear_brake, rear_motor;
    Grip rear;
  } cases[] = {
      // Above 1 km/h the front wheels brake and the rear ones slide.
      {2, 100, 30, 0, {0.05f, 0.085f}},
      // From 0 to 1 only the grip changes: the front brake keeps its last value (7) and the
      // rear wheels carry the coasting drag.
      {1, 7, 30, 50, {1, 1}},
      {0, 7, 30, 50, {1, 1}},
      // Rolling backwards the rear wheels brake.
      {-3, 7, 100, 0, {1, 1}},
  };
  for (const auto& c : cases) {
    Roll(c.kmh);
    Step();  // the drive of this step is not yet cut by the brake
    FL().brakeTorque = FR().brakeTorque = 7;
    input().SetAnalogAxis("Vertical", 1);  // throttle without the coasting drag lifted
    Hold(host::Key::kSpace);
    Frames(1, kStep);
    EXPECT_EQ(RL().motorTorque, c.rear_motor) << c.kmh;
    EXPECT_EQ(RR().motorTorque, c.rear_motor) << c.kmh;
    EXPECT_EQ(FL().brakeTorque, c.front_brake) << c.kmh;
    EXPECT_EQ(FR().brakeTorque, c.front_brake) << c.kmh;
    EXPECT_EQ(RL().brakeTorque, c.rear_brake) << c.kmh;
    EXPECT_EQ(RR().brakeTorque, c.rear_brake) << c.kmh;
    const Grip g = RearGrip(RL(), RR());
    EXPECT_EQ(g.forward, c.rear.forward) << c.kmh;
    EXPECT_EQ(g.sideways, c.rear.sideways) << c.kmh;
    EXPECT_EQ(RR().forwardFriction.extremumSlip, 0.33f);  // the rest of the curve stays

    Release(host::Key::kSpace);
    input().SetAnalogAxis("Vertical", 0);
    Frames(1, kStep);
    EXPECT_EQ(FL().brakeTorque, 0) << "released at " << c.kmh;
    const Grip back = RearGrip(RL(), RR());
    EXPECT_EQ(back.forward, 1.7f) << "released at " << c.kmh;
    EXPECT_EQ(back.sideways, 1.3f) << "released at " << c.kmh;
  }
}

TEST_F(CarControlTest, FrontWheelsSlipWhileRollingBackwards) {
  const struct {
    float kmh;
    Grip front;
  } cases[] = {{-1, {0.05f, 0.085f}}, {0, {1.7f, 1.3f}}, {-20, {0.05f, 0.085f}}, {5, {1.7f, 1.3f}}};
  for (const auto& c : cases) {
    Roll(c.kmh);
    Step();
    for (const host::WheelCollider* w : {&FL(), &FR()}) {
      EXPECT_EQ(w->forwardFriction.stiffness, c.front.forward) << c.kmh;
      EXPECT_EQ(w->sidewaysFriction.stiffness, c.front.sideways) << c.kmh;
      EXPECT_EQ(w->forwardFriction.extremumSlip, 0.33f);
    }
  }
}

TEST_F(CarControlTest, WheelMeshesStandOnTheGroundOrHangAtFullTravel) {
  Step();
  // Ground top at 0; the wheels sit 0.5 above it, within radius + travel (0.65).
  for (host::SceneObject* m : mesh) EXPECT_NEAR(m->position().y, kRadius, 1e-5f) << m->name();
  EXPECT_NEAR(mesh[0]->position().x, -0.8f, 1e-5f);
  EXPECT_NEAR(mesh[0]->position().z, 1.3f, 1e-5f);

  // Lifted out of reach of the ground: each mesh hangs 0.3 (the travel) below its collider.
  car->SetPosition({0, 3, 0});
  Step();
  for (int i = 0; i < 4; ++i) {
    const host::Vec3 expect = wheels[i]->object().position() - host::Vec3{0, 0.3f, 0};
    EXPECT_NEAR(mesh[i]->position().y, expect.y, 1e-5f) << mesh[i]->name();
    EXPECT_NEAR(mesh[i]->position().x, expect.x, 1e-5f);
  }

  // On its side the car casts along its own down: no ground there.
  car->SetPosition({0, 2, 0});
  car->SetEulerAngles({0, 0, 90});
  Step();
  const host::Vec3 down = -wheels[2]->object().up();
  EXPECT_NEAR(host::Distance(mesh[2]->position(), wheels[2]->object().position() + down * 0.3f), 0,
              1e-5f);
}

TEST_F(CarControlTest, MeshesSpinWithTheirWheelsAndTheFrontOnesSteer) {
  for (host::WheelCollider* w : wheels) Spin(*w, 40 * 6.28318531f / 60);
  Hold(host::Key::kD);
  Frames(1, 0.25f);  // 40 rpm for 0.25 s: 60 degrees
  for (host::SceneObject* m : {mesh[2], mesh[3]}) {
    const host::Vec3 forward = m->localRotation() * host::Vec3::Forward();
    EXPECT_NEAR(forward.y, -std::sin(60 * host::kDegToRad), 1e-4f);  // rolled about its own x
    EXPECT_NEAR(forward.z, 0.5f, 1e-4f);
  }

  for (host::WheelCollider* w : wheels) Spin(*w, 0);
  Frames(1, kStep);
  // A front mesh keeps its spin and turns by the collider's steer angle about the car's up.
  const float steer = FL().steerAngle;
  ASSERT_GT(steer, 0);
  const host::Vec3 axle = mesh[0]->localRotation() * host::Vec3::Right();
  EXPECT_NEAR(std::atan2(-axle.z, axle.x) * host::kRadToDeg, steer, 1e-3f);
  const host::Vec3 rear_axle = mesh[2]->localRotation() * host::Vec3::Right();
  EXPECT_NEAR(rear_axle.x, 1, 1e-5f);
}

TEST_F(CarControlTest, EnginePitchClimbsThroughEachGear) {
  // gearRatio {20, 50, 90}; in order, since the gear carries over from frame to frame.
  const struct {
    float kmh;
    int gear;
    float pitch;
  } cases[] = {
      {0, 0, 1},
      {10, 0, 1.5f},
      {20, 1, 1},
      {35, 1, 1.5f},
      {50, 2, 1},
      {89, 2, 1.975f},
      {120, 2, 2.75f},  // above the table: the last gear, pitch
                        // past 2
      {-10, 0, 0.5f},   // reverse: below 1
  };
  for (const auto& c : cases) {
    Roll(c.kmh);
    Step();
    EXPECT_EQ(script->gear, c.gear) << c.kmh;
    EXPECT_FLOAT_EQ(audio->pitch(), c.pitch) << c.kmh;
  }
}

TEST_F(CarControlTest, AnEngineTableThatCannotBeReadLeavesThePitch) {
  for (std::vector<int> table : {std::vector<int>{}, {50, 20}, {20, 20, 90}, {0, 40}}) {
    script->gearRatio = table;
    audio->set_pitch(1.25f);
    Roll(30);
    Step();
    EXPECT_EQ(audio->pitch(), 1.25f) << table.size() << " entries";
  }
}

}  // namespace
