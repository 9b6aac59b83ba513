/*
 * Builds small cars out of a rigid body, a `WheelDrive` and wheel colliders, and checks the
 * torque, steering and braking each wheel receives from the input axes and the touch buttons. The
 * buttons publish their values to statics, `WheelDrive` reads them in its update, and the results
 * are read back from the colliders after a frame. The wheels of a car are gathered in its first
 * active frame, so a test has to finish the setup before it calls `Frames`. The other tests cover
 * wheel shapes, the reset request and the errors reported for broken scenes.
 */
#include "vehicle/wheel_drive.h"

#include <string>
#include <vector>

#include "driving_screen.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/wheel_collider.h"
#include "world/level_reset.h"

namespace {

// The driving screen and a car whose WheelDrive updates after the buttons.
class WheelDriveTest : public test::DrivingScreen {
 protected:
  // A car with one wheel per entry of `wheel_z` (local z of the wheel object).
  WheelDrive& Car(std::vector<float> wheel_z, DriveType type = DriveType::RearWheelDrive) {
    car = &Object("car");
    body = &car->Add<host::RigidBody>();
    WheelDrive& drive = car->Add<WheelDrive>();
    drive.driveType = type;
    drive.car_level_restart = *car;
    // The list describes only the latest car; pointers to the wheels of an earlier one, which may
    // be destroyed, must not remain in it.
    wheels.clear();
    for (float z : wheel_z) {
      host::SceneObject& w = Object("wheel", car);
      w.SetLocalPosition({z == 0 ? 0.0f : 0.8f, 0, z});
      // The wheels may be added after `WheelDrive`, because it looks for them only when the first
      // frame runs.
      wheels.push_back(&w.Add<host::WheelCollider>());
    }
    return drive;
  }
  host::Input& input() { return engine->Get<host::Input>(); }

  host::SceneObject* car = nullptr;
  host::RigidBody* body = nullptr;
  // In the order of `wheel_z`, so a test can address a wheel by the index of its entry.
  std::vector<host::WheelCollider*> wheels;
};

// Bit i stands for entry i of the `buttons` array in the test below; the two orders must be kept
// the same.
enum Held { kNone = 0, kLeft = 1, kRight = 2, kGas = 4, kBrake = 8, kHand = 16 };

// One set of held buttons, axis values and the X key, with the torque and brake expected at the
// rear wheels and the steering angle at the front ones.
struct ModelCase {
  const char* name;
  int held;
  float vertical, horizontal;
  bool key_x;
  float motor, steer, rear_brake;
};

// A held button replaces the value from the axis or key and is not limited by the car's own
// maximum. With the keyboard alone, 0.5 * 300 gives a motor torque of 150 and -1 * 30 a steering
// angle of -30. With the accelerator held, a vertical axis of 1 gives 1450 and not 300. When
// opposite buttons are held together, the brake wins over the accelerator and right wins over
// left.
TEST_F(WheelDriveTest, ButtonsReplaceTheInputValues) {
  Car({1.4f, 1.4f, -1.4f, -1.4f});  // maxAngle 30, maxTorque 300, brakeTorque 30000
  const ModelCase cases[] = {
      {"nothing", kNone, 0, 0, false, 0, 0, 0},
      {"keyboard", kNone, 0.5f, -1, true, 150, -30, 30000},
      {"accelerate", kGas, 1, 0, false, 1450, 0, 0},
      {"brake and reverse", kBrake, 0, 0, false, -900, 0, 0},
      {"accelerate and brake", kGas | kBrake, 0, 0, false, -900, 0, 0},
      {"steer left", kLeft, 0, 1, false, 0, -50, 0},
      {"steer right beyond maxAngle", kRight, 0, 0, false, 0, 50, 0},
      {"both steering buttons", kLeft | kRight, 0, 0, false, 0, 50, 0},
      {"hand brake", kHand, 0, 0, true, 0, 0, 50000},
      {"all at once", kLeft | kRight | kGas | kBrake | kHand, 0, 0, false, -900, 50, 50000},
  };
  host::SceneObject* buttons[] = {left, right, gas, brake, hand_brake};
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 5; ++i)
      if (c.held & (1 << i)) Press(*buttons[i]);
    input().SetAnalogAxis("Vertical", c.vertical);
    input().SetAnalogAxis("Horizontal", c.horizontal);
    if (c.key_x) input().PressKey(host::Key::kX);
    Frames(1);
    for (int i = 0; i < 2; ++i) {  // front wheels steer and never brake
      EXPECT_EQ(wheels[i]->steerAngle, c.steer);
      EXPECT_EQ(wheels[i]->brakeTorque, 0.0f);
      EXPECT_EQ(wheels[i]->motorTorque, 0.0f) << "rear-wheel drive";
    }
    for (int i = 2; i < 4; ++i) {  // rear wheels drive and brake, never steer
      EXPECT_EQ(wheels[i]->motorTorque, c.motor);
      EXPECT_EQ(wheels[i]->brakeTorque, c.rear_brake);
      EXPECT_EQ(wheels[i]->steerAngle, 0.0f);
    }

    // Letting go gives the wheels the plain input again in the next update.
    for (int i = 0; i < 5; ++i)
      if (c.held & (1 << i)) Release(*buttons[i]);
    // The axes and the key go back as well, so that the check below and the next case start from
    // no input at all.
    input().SetAnalogAxis("Vertical", 0);
    input().SetAnalogAxis("Horizontal", 0);
    if (c.key_x) input().ReleaseKey(host::Key::kX);
    Frames(1);
    EXPECT_EQ(wheels[0]->steerAngle, 0.0f);
    EXPECT_EQ(wheels[2]->motorTorque, 0.0f);
    EXPECT_EQ(wheels[2]->brakeTorque, 0.0f);
  }
}

// The motor torque expected at each wheel place for one drive type.
struct LayoutCase {
  DriveType type;
  float front, middle, rear;  // motor torque of the wheels at z = 1, 0, -1
};

TEST_F(WheelDriveTest, DriveTypeAndWheelPlaceChooseWhatEachWheelGets) {
  const LayoutCase cases[] = {
      {DriveType::RearWheelDrive, 0, 0, 1450},
      {DriveType::FrontWheelDrive, 1450, 1450, 0},
      {DriveType::AllWheelDrive, 1450, 1450, 1450},
  };
  // The three buttons stay held through all cases; only the car changes.
  Press(*gas);
  Press(*right);
  Press(*hand_brake);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Car({1, 0, -1}, c.type);
    Frames(1);
    EXPECT_EQ(wheels[0]->motorTorque, c.front);
    // For the motor the wheel at z = 0 counts with the front: it is driven by front-wheel and
    // all-wheel drive, but not by rear-wheel drive.
    EXPECT_EQ(wheels[1]->motorTorque, c.middle);
    EXPECT_EQ(wheels[2]->motorTorque, c.rear);
    // A wheel at z = 0 is neither front nor rear: no steering, no hand brake.
    EXPECT_EQ(wheels[1]->steerAngle, 0.0f);
    EXPECT_EQ(wheels[1]->brakeTorque, 0.0f);
    EXPECT_EQ(wheels[0]->steerAngle, 50.0f);
    EXPECT_EQ(wheels[2]->brakeTorque, 50000.0f);
    // Each case builds a new car, so the old one goes first and a single car is left in the scene
    // at a time.
    engine->Destroy(*car);
  }
}

TEST_F(WheelDriveTest, DrivesTheWheelsActiveWhenFirstEnabledAndSetsTheirSubsteps) {
  WheelDrive& drive = Car({1, -1});
  drive.criticalSpeed = 7;
  drive.stepsBelow = 3;
  drive.stepsAbove = 2;
  host::SceneObject& spare = Object("spare", car);
  spare.SetLocalPosition({0, 0, -2});
  auto& spare_wheel = spare.Add<host::WheelCollider>();
  // Switched off before the first frame, so the wheel is not there to be gathered.
  spare.SetActiveFlag(false);
  // The axle has no collider of its own; its child shows that wheels are found at any depth below
  // the car, not only among its direct children.
  host::SceneObject& axle = Object("axle", car);
  host::SceneObject& nested = Object("nested", &axle);
  nested.SetLocalPosition({0, 0, -1});
  nested.Add<host::WheelCollider>();
  Frames(1);

  std::vector<std::string> names;
  for (const auto& w : drive.m_Wheels) names.push_back(w->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"wheel", "wheel", "nested"}));
  // The three settings end up on the rigid body, not on the single wheels.
  EXPECT_EQ(body->wheelSubsteps.speedThreshold, 7.0f);
  EXPECT_EQ(body->wheelSubsteps.stepsBelow, 3);
  EXPECT_EQ(body->wheelSubsteps.stepsAbove, 2);

  spare.SetActiveFlag(true);
  Press(*gas);
  Frames(1);
  EXPECT_EQ(nested.Get<host::WheelCollider>()->motorTorque, 1450.0f);
  EXPECT_EQ(spare_wheel.motorTorque, 0.0f) << "a wheel activated later is not driven";
}

TEST_F(WheelDriveTest, EachWheelGetsAShapeThatFollowsItsSimulatedPose) {
  // Serves as the pattern: each wheel gets its own copy, children included.
  host::SceneObject& shape = Object("wheel shape");
  Object("rim", &shape);
  WheelDrive& drive = Car({1.4f, -1.4f});
  drive.wheelShape = shape;
  // The car is moved and turned and one wheel centre is raised, so a shape placed in car space or
  // at the wheel object's origin would miss the pose.
  car->SetPosition({5, 0, 2});
  car->SetEulerAngles({0, 90, 0});
  wheels[0]->set_center({0, 0.2f, 0});
  Frames(1);
  for (host::WheelCollider* wheel : wheels) {
    ASSERT_EQ(wheel->object().childCount(), 1u);
    host::SceneObject& copy = wheel->object().GetChild(0);
    EXPECT_EQ(copy.name(), "wheel shape");
    EXPECT_NE(copy.Find("rim"), nullptr);
    host::Vec3 p;
    host::Quat q;
    wheel->WorldPose(p, q);
    EXPECT_LT(host::Distance(copy.position(), p), 1e-4f);
    EXPECT_LT(host::Angle(copy.rotation(), q), 1e-2f);
  }

  // The physics backend lets the wheel hang 0.1 below its mount on the car: the shape follows
  // in the next update.
  host::WheelCollider::Simulation& sim = wheels[1]->simulation();
  // The test fills in what the physics would write. In car space the wheel ends at 0.25 - 0.1 =
  // 0.15 above the origin, below its mount.
  sim.simulated = true;
  sim.body = body;
  sim.mount = {0.5f, 0.25f, 1};
  sim.travel = 0.1f;
  Frames(1);
  EXPECT_LT(host::Distance(wheels[1]->object().GetChild(0).position(),
                           car->PointToWorld({0.5f, 0.15f, 1})),
            1e-4f);
}

// Of the angles 10, 40 and 25 only the last becomes 0; position and velocity stay, and the request
// is lowered after it has been served.
TEST_F(WheelDriveTest, ResetRequestClearsOnlyTheRollOnce) {
  Car({1, -1});
  car->SetPosition({1, 2, 3});
  car->SetEulerAngles({10, 40, 25});
  body->set_velocity({0, 0, 5});
  LevelReset::level_reset_bool = true;
  Frames(1, 0.01f);  // shorter than a physics step: nothing moves the body
  const host::Vec3 angles = car->eulerAngles();
  EXPECT_NEAR(angles.x, 10, 1e-3f);
  EXPECT_NEAR(angles.y, 40, 1e-3f);
  EXPECT_NEAR(angles.z, 0, 1e-3f);
  EXPECT_EQ(car->position(), (host::Vec3{1, 2, 3}));
  EXPECT_EQ(body->velocity(), (host::Vec3{0, 0, 5}));
  EXPECT_FALSE(LevelReset::level_reset_bool.get());
}

TEST_F(WheelDriveTest, SceneErrorsAreReportedNotUndefined) {
  WheelDrive& drive = Car({1, -1});
  // The missing target may go unnoticed until a reset is asked for; then exactly one error must
  // name the field.
  drive.car_level_restart = nullptr;
  Frames(2);
  EXPECT_TRUE(Errors().empty()) << "the reset target is needed only for a reset";
  LevelReset::level_reset_bool = true;
  Frames(1);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("car_level_restart"), std::string::npos) << Errors()[0];

  // A car without a wheel, and a wheel removed while the car drives.
  host::SceneObject& bare = Object("bare car");
  bare.Add<WheelDrive>();
  // The drive has already gathered this wheel in `m_Wheels`, so the entry now refers to a
  // destroyed object.
  engine->Destroy(wheels[0]->object());
  log->Clear();
  // The reset target is still null, so a request left standing would bring its own error into the
  // count below.
  LevelReset::level_reset_bool = false;
  Frames(1);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  // The errors come in the order of the cars: first the one that lost a wheel, then the one that
  // never had any.
  EXPECT_NE(errors[0].find("m_Wheels"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("bare car/WheelDrive"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("no active wheel collider"), std::string::npos) << errors[1];
}

}  // namespace
