/*
 * Pins down how the car's speed, position and body tilt change in a single frame. The tables set a
 * gear and a speed, run one frame and compare the exact result: coasting takes its share first,
 * then a drive or nitro step may be added. The later tests cover movement, independence from frame
 * time, and braking to rest after the finish.
 */
#include <gtest/gtest.h>

#include "drag_car_fixture.h"

namespace {

using test::DragCarTest;

// Sentinel for "no tilt was requested in this frame".
constexpr float kNoRequest = 99;

struct CoastCase {
  int gear;
  float before;
  float after;
};

class CoastingTest : public DragCarTest, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(CoastingTest, OneFrameOfCoasting) {
  info->MaxSpeed = 0;  // no acceleration: only coasting changes the speed
  const CoastCase& c = GetParam();
  Set(c.gear, c.before);
  Frames(1);
  EXPECT_FLOAT_EQ(Speed(), c.after);
}

// Up to the gear's top speed, 30 in gear 1, a frame costs 0.025. Above it the loss is 0.035 x (21
// - 3.5 x gear): 0.6125 in gear 1, 0.3675 in gear 3 and zero in gear 6.
INSTANTIATE_TEST_SUITE_P(
    SpeedRules, CoastingTest,
    ::testing::Values(CoastCase{1, 10, 9.975f},                      // below the gear's top speed
                      CoastCase{1, 30, 29.975f},                     // exactly at it
                      CoastCase{1, 31, 31 - 0.6125f},                // above it: 0.035 x (21 - 3.5)
                      CoastCase{3, 95, 95 - 0.3675f},                // shrinks with the gear
                      CoastCase{6, 230, 230},                        // no pull-back in gear 6
                      CoastCase{1, 0, 0}, CoastCase{2, -0.5f, 0}));  // never below rest

struct StepCase {
  const char* name;
  int gear;
  float before;
  bool nitro;
  float after;
  float tilt;  // angle requested in the frame, or kNoRequest
};

class AccelerationTest : public DragCarTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AccelerationTest, CoastingThenOneStep) {
  const StepCase& c = GetParam();
  Set(c.gear, c.before);
  controller->isNitro = c.nitro;
  // An angle that no case expects as a real tilt, so a frame that requests none leaves it visible.
  physics->currentAngle = kNoRequest;
  Frames(1);
  EXPECT_FLOAT_EQ(Speed(), c.after);
  EXPECT_FLOAT_EQ(physics->currentAngle, c.tilt);
}

// A drive step is 11 divided by the gear and a nitro step 21 divided by the gear, so gear 2 gains
// 5.5 or 10.5. Whether nitro counts is judged by the speed before coasting: 60 in gear 2 still
// gets it, 61 gets the ordinary step.
INSTANTIATE_TEST_SUITE_P(
    SpeedRules, AccelerationTest,
    ::testing::Values(StepCase{"DriveFromRest", 1, 0, false, 11, 2},
                      StepCase{"DriveDividedByGear", 2, 10, false, 9.975f + 5.5f, 2},
                      StepCase{"DriveNearTopLevelsTheBody", 1, 20, false, 19.975f + 11, 0},
                      StepCase{"NothingAtMaxSpeed", 1, 260, false, 260 - 0.6125f, 0},
                      StepCase{"NitroBelowTop", 1, 10, true, 9.975f + 21, 4},
                      StepCase{"NitroAtTopCoastsBelowFirst", 2, 60, true, 59.975f + 10.5f, 4},
                      StepCase{"NitroAboveTopIsAnOrdinaryStep", 2, 61, true, 61 - 0.49f + 5.5f,
                               kNoRequest},
                      StepCase{"NitroInGearSixAboveMaxSpeed", 6, 255, true, 255, kNoRequest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCarTest, MovesByTheSpeedBeforeThisFramesChanges) {
  Set(1, 40);
  Frames(1, 0.5f);
  // Gives 5 units: the old speed 40 for half a second, scaled by 0.25. Using the speed after the
  // drive step would move the car further.
  EXPECT_FLOAT_EQ(car->position().x, 40 * 0.5f * 0.25f);
  EXPECT_FLOAT_EQ(car->position().y, 0);
}

TEST_F(DragCarTest, SpeedRulesIgnoreTheFrameTime) {
  Set(2, 10);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(Speed(), 9.975f + 5.5f);
}

TEST_F(DragCarTest, BrakingGoesJustBelowZeroThenSettlesAtRest) {
  Set(1, 1);
  controller->isFinished = true;
  braking->Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(Speed(), 0.475f);  // coasting 0.025, braking 50 / 100
  EXPECT_FLOAT_EQ(physics->currentAngle, -3);
  Frames(1, 0.25f);
  // The second frame takes the same 0.525 from 0.475. The negative value lasts until the third
  // frame, which first moves the car by it and then sets the speed to zero.
  EXPECT_NEAR(Speed(), -0.05f, 1e-6f);
  EXPECT_TRUE(braking->playing());

  float x = car->position().x;
  Frames(1, 0.25f);
  EXPECT_LT(car->position().x, x);  // rolled back by the small negative speed
  EXPECT_EQ(Speed(), 0);
  EXPECT_FLOAT_EQ(physics->currentAngle, 0);
  EXPECT_FALSE(braking->playing());
}

TEST_F(DragCarTest, AtRestAfterTheFinishEveryFrameLevelsTheBodyAndStopsBraking) {
  Set(1, 0);
  controller->isFinished = true;
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    // Both values are spoiled again on each pass, so a pass succeeds only if that very frame
    // levels the body and stops the sound.
    physics->currentAngle = kNoRequest;
    braking->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(physics->currentAngle, 0);
    EXPECT_FALSE(braking->playing());
  }
  EXPECT_EQ(Speed(), 0);
}

}  // namespace
