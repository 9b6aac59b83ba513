/*
 * Steps small scenes frame by frame and checks what the world and vehicle scripts leave behind:
 * cars put back after something falls into water, a car lifted and straightened by the reset, the
 * opening turn, and a starting height. Objects are built in a fixture constructor or the test
 * body, then frames run and positions, angles and flags are read. Frame counts matter, because
 * some results appear a frame after their cause.
 */
#include <string>
#include <vector>

#include "host/physics.h"
#include "host/wheel_collider.h"
#include "host_fixture.h"
#include "shared/format.h"
#include "vehicle/wheel_drive.h"
#include "world/car_y.h"
#include "world/level_reset.h"
#include "world/start_nicht_haengen.h"
#include "world/water_collider.h"

namespace {

// Floats near 742 are about 0.00006 apart, so the 0.001 tolerance used with this point absorbs
// rounding and little else.
const host::Vec3 kWaterfront{-623.0944f, -5.079912f, -742.126f};

class WaterTest : public test::HostTest {
 protected:
  WaterTest() {
    water = &Object("Sea");
    water->Add<host::BoxCollider>().set_size({20, 2, 20});
    w = &water->Add<water_collider>();
    host::ObjectRef* fields[] = {&w->car_gam, &w->car_gam1, &w->car_gam2, &w->car_gam3};
    const char* names[] = {"SportsCar (2)", "SportsCar (3)", "SportsCar (5)", "Truck"};
    // The cars wait at x 100, 200, 300 and 400, so a car counted at the waterfront must have been
    // moved there.
    for (int i = 0; i < 4; ++i) {
      cars[i] = &Object(names[i]);
      cars[i]->SetPosition({100.0f * (i + 1), 0, 0});
      *fields[i] = *cars[i];
    }
  }
  // Something named `name` falls into the water.
  void Splash(const char* name) {
    host::SceneObject& o = Object(name);
    // The body spends one frame above the water before it is moved in, so the contact begins
    // during the stepped frames. Destroying it clears the water for the next call.
    o.SetPosition({0, 5, 0});
    o.Add<host::RigidBody>();
    o.Add<host::BoxCollider>();
    Frames(1, 0.02f);
    o.SetPosition({0, 0, 0});
    Frames(2, 0.02f);
    engine->Destroy(o);
    Frames(1, 0.02f);
  }
  int AtWaterfront() {
    int n = 0;
    for (host::SceneObject* c : cars) n += host::Distance(c->position(), kWaterfront) < 1e-3f;
    return n;
  }

  host::SceneObject* water = nullptr;
  water_collider* w = nullptr;
  host::SceneObject* cars[4] = {};
};

TEST_F(WaterTest, EachPlayerNamePutsBackItsOwnCarAndOtherNamesNothing) {
  // The first three miss a real name by case, a trailing space or a number, so the match has to be
  // exact.
  for (const char* stranger : {"truck", "Truck ", "SportsCar (4)", "Crate"}) Splash(stranger);
  EXPECT_EQ(AtWaterfront(), 0);

  Splash("Truck");
  EXPECT_NEAR(host::Distance(cars[3]->position(), kWaterfront), 0, 1e-3f);
  EXPECT_NEAR(cars[3]->eulerAngles().y, 87.165f, 1e-2f);
  EXPECT_TRUE(cars[3]->activeFlag());
  EXPECT_EQ(AtWaterfront(), 1);
  Splash("SportsCar (3)");
  EXPECT_NEAR(host::Distance(cars[1]->position(), kWaterfront), 0, 1e-3f);
  EXPECT_EQ(AtWaterfront(), 2);
}

TEST_F(WaterTest, ACarThatIsNotOutIsNotWokenByAnotherOfItsName) {
  cars[3]->SetActiveFlag(false);  // the garage chose the other truck
  // Splash makes a second object named Truck, so the name matches while the wired car is inactive;
  // that car must stay hidden and unmoved.
  Splash("Truck");
  EXPECT_FALSE(cars[3]->activeFlag());
  EXPECT_EQ(AtWaterfront(), 0);
}

// The reset button and the wheel drive that straightens the car.
class ResetTest : public test::HostTest {
 protected:
  ResetTest() {
    car = &Object("car");
    car->SetPosition({5, 1, -3});
    car->SetEulerAngles({10, 40, 25});
    car->Add<host::RigidBody>().set_velocity({3, 0, 4});
    Object("wheel", car).Add<host::WheelCollider>();
    auto& drive = car->Add<WheelDrive>();
    drive.car_level_restart = *car;
    reset = &Object("reset").Add<LevelReset>();
    reset->car = *car;
    Frames(1);
  }
  host::SceneObject* car = nullptr;
  LevelReset* reset = nullptr;
};

TEST_F(ResetTest, TwoClicksInOneFrameLiftByFourAndStraightenTheRollOnce) {
  const host::Vec3 before = car->position();
  reset->Reset();
  reset->Reset();
  // Both clicks count for the height, from 1 to 5, while the flag is shared, so one frame
  // straightens the car and clears it.
  EXPECT_FLOAT_EQ(car->position().y, before.y + 4);
  EXPECT_TRUE(LevelReset::level_reset_bool);
  Frames(1);
  const host::Vec3 a = car->eulerAngles();
  EXPECT_NEAR(a.x, 10, 1e-3f);
  EXPECT_NEAR(a.y, 40, 1e-3f);
  // A roll of 359.9999 is as level as 0.0001; the remainder folds both to about zero.
  EXPECT_NEAR(std::remainder(a.z, 360.0f), 0, 1e-3f);
  EXPECT_FALSE(LevelReset::level_reset_bool);
  EXPECT_EQ(car->Get<host::RigidBody>()->velocity(), (host::Vec3{3, 0, 4}));
}

class StartTurnTest : public test::HostTest {};

TEST_F(StartTurnTest, TurnsSixtyDegreesAFrameForTwentyFramesThenShowsTheDrivingScreen) {
  host::SceneObject& o = engine->CreateObject("intro");
  o.SetEulerAngles({5, 0, 3});
  auto& turn = o.Add<start_nicht_haengen>();
  host::ObjectRef* shown[] = {&turn.canvas1_objecten, &turn.canvas2_objecten,
                              &turn.canvas3_objecten, &turn.canvas4_objecten};
  for (host::ObjectRef* f : shown) {
    *f = engine->CreateObject(f->field());
    (*f)->SetActiveFlag(false);
  }
  turn.objecten = engine->CreateObject("objecten");
  turn.canvas_objecten = engine->CreateObject("canvas_objecten");

  Frames(19, 0.02f);
  // Each frame takes off 1 plus the frame time: 20 - 19 * 1.02 = 0.62. The heading has turned 1140
  // degrees, which reads as 60.
  EXPECT_NEAR(turn.timeLeft, 20 - 19 * 1.02f, 1e-4f);
  EXPECT_NEAR(o.eulerAngles().y, std::fmod(19 * 60.0f, 360.0f), 1e-2f);
  EXPECT_NEAR(o.eulerAngles().x, 0, 1e-3f);  // pitch and roll go while it turns
  Frames(1, 0.02f);
  EXPECT_NEAR(turn.timeLeft, -0.40f, 1e-4f);
  // The frame that takes timeLeft below zero does not end the turn yet; the next one does.
  EXPECT_FALSE(turn.hang_stop);
  EXPECT_FALSE(turn.canvas1_objecten->activeFlag());
  Frames(1, 0.02f);
  EXPECT_TRUE(turn.hang_stop);
  EXPECT_NEAR(o.eulerAngles().y, 87.165f, 1e-2f);
  EXPECT_FALSE(turn.objecten->activeFlag() || turn.canvas_objecten->activeFlag());
  for (host::ObjectRef* f : shown) EXPECT_TRUE((*f)->activeFlag());
  Frames(3, 0.02f);
  const std::vector<std::string> lines = Debugs();
  ASSERT_EQ(lines.size(), 24u);  // one heading line every frame, also after the turn
  // The second line already reads 60, the heading after one turn, so a frame logs before it turns.
  EXPECT_NEAR(std::stof(lines[1]), 60, 1e-3f);
  EXPECT_EQ(lines.back(), shared::FloatText(o.eulerAngles().y));
}

class HeightTest : public test::HostTest {};

TEST_F(HeightTest, StartsAtItsHeightKeepingXAndZ) {
  host::SceneObject& o = Object("car");
  o.SetPosition({10, 0, 5});
  o.Add<car_y>().y_richtung = 3;
  Frames(1);
  EXPECT_EQ(o.position(), (host::Vec3{10, 3, 5}));
}

}  // namespace
