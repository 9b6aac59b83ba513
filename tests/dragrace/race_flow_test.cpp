/*
 * Plays the drag race's rules on the complete car: countdown, gears, nitro, finish flag and the
 * braking after it. Commands reach the controller either by direct calls, which act at once, or by
 * pressed keys, which act in the next frame's race step. The countdown holds the car by keeping
 * the controller disabled, which stops the race step but not the direct calls. Many tests run a
 * frame first to start the components, then set gear and speed by hand so that the next step has a
 * known result.
 */
#include <gtest/gtest.h>

#include "drag_car_fixture.h"
#include "dragrace/countdown.h"

namespace {

using test::DragCarTest;

// Frames of a quarter second: exact in binary, so the countdown's steps fall on known frames.
constexpr float kQuarter = 0.25f;

TEST_F(DragCarTest, FindsItsPartsAtCreationAndStartsTheEngine) {
  // No frame has run yet: the links and the engine sound come from loading the scene in the
  // fixture's constructor.
  EXPECT_EQ(controller->gearbox.get(), gearbox);
  EXPECT_EQ(controller->nitrometer.get(), nitro);
  EXPECT_EQ(controller->soundController.get(), car->Find("Sounds")->Get<SoundController>());
  EXPECT_TRUE(engine_sound->playing());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DragCarTest, EnginePitchFollowsTheGearEveryFrame) {
  const float pitch[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f};
  for (int g = 1; g <= 6; ++g) {
    Set(g, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(engine_sound->pitch(), pitch[g - 1]) << "gear " << g;
  }
  gearbox->currentTransfer = 7;  // outside the table: the pitch stays
  Frames(1);
  EXPECT_FLOAT_EQ(engine_sound->pitch(), 1.0f);
}

class CountdownTest : public DragCarTest {
 protected:
  void SetUp() override {
    host::SceneObject& label = Object("CountdownText");
    text = &label.Add<host::Text>();
    text->text = "3";
    // Added to the loaded car before any frame runs, so the controller is disabled before it can
    // take a race step.
    countdown = &Object("Countdown").Add<Countdown>();
    countdown->carController = *controller;
    countdown->countdownText = *text;
  }
  host::Text* text = nullptr;
  Countdown* countdown = nullptr;
};

TEST_F(CountdownTest, HoldsTheCarForThreeSecondsThenLetsItGo) {
  struct Expect {
    int frames;  // quarter-second frames run so far
    const char* label;
    bool racing;
  };
  int run = 0;
  // Four quarter-second frames make one second, so the count drops at frames 4, 8 and 12. Frames 3
  // and 11 look just before a drop, to catch one that comes early.
  for (Expect e : {Expect{3, "3", false}, Expect{4, "2", false}, Expect{8, "1", false},
                   Expect{11, "1", false}, Expect{12, "0", true}}) {
    Frames(e.frames - run, kQuarter);
    run = e.frames;
    EXPECT_EQ(text->text, e.label) << "after " << e.frames << " frames";
    EXPECT_EQ(controller->enabled(), e.racing) << "after " << e.frames << " frames";
  }
  EXPECT_FALSE(text->object().activeFlag());
  EXPECT_EQ(Speed(), 0);  // the race step has not run yet
  Frames(1, kQuarter);
  EXPECT_GT(Speed(), 0);
  Frames(4, kQuarter);  // counting on below zero into the hidden label, nothing else
  EXPECT_EQ(countdown->count, -1);
  EXPECT_EQ(text->text, "-1");
  EXPECT_TRUE(controller->enabled());
}

TEST_F(CountdownTest, ALongFrameTakesOneStepOnly) {
  // The frame spans two whole seconds, yet the count goes only from 3 to 2; the time left over
  // does not take a second step at once.
  Frames(1, 2.5f);
  EXPECT_EQ(countdown->count, 2);
  EXPECT_EQ(text->text, "2");
}

TEST_F(CountdownTest, GearButtonsWorkDuringTheCountdownButThePitchWaits) {
  Frames(1, kQuarter);
  controller->NextGear();
  EXPECT_EQ(gearbox->currentTransfer, 2);
  EXPECT_EQ(gearbox->transferText->text, "2");
  EXPECT_TRUE(gear->playing());
  Frames(3, kQuarter);
  // The pitch is set in the race step, which does not run while the controller is disabled, so it
  // still has its starting value although the gear has changed.
  EXPECT_FLOAT_EQ(engine_sound->pitch(), 1.0f);  // not yet updated
  // Brings the total to 12 frames, the one in which the car is released; the race step first runs
  // in the frame after.
  Frames(8, kQuarter);
  Frames(1, kQuarter);  // first race step
  EXPECT_FLOAT_EQ(engine_sound->pitch(), 0.4f);
}

TEST_F(DragCarTest, GearCommandsPlayTheGearSoundAlsoAtTheLimits) {
  Frames(1);
  controller->PreviousGear();
  EXPECT_EQ(gearbox->currentTransfer, 1);
  EXPECT_TRUE(gear->playing());
}

TEST_F(DragCarTest, OnePressBurnsTheWholeTank) {
  Frames(1, kQuarter);
  controller->EnableNitro();
  EXPECT_TRUE(nitro_sound->playing());
  EXPECT_FLOAT_EQ(physics->currentAngle, 4);
  int burning = 0;
  // The limit of 100 ends the loop if the nitro never switches off, so the test fails instead of
  // hanging.
  while (controller->isNitro && burning < 100) {
    Frames(1, kQuarter);
    // Counts a frame only if the nitro is still on after it. Sixteen burns of 0.25 empty the tank
    // of 4, and the seventeenth frame finds it empty and switches the nitro off uncounted.
    if (controller->isNitro) ++burning;
  }
  EXPECT_EQ(burning, 16);  // 4 s of quarter-second frames
  EXPECT_FALSE(nitro_sound->playing());
  EXPECT_FLOAT_EQ(nitro->CurrentNitro, 0);
  Frames(5, kQuarter);
  EXPECT_FLOAT_EQ(nitro->CurrentNitro, 0);  // never refilled within a race
}

TEST_F(DragCarTest, ANitroPressWithAnEmptyTankOnlyPlaysTheSoundForAFrame) {
  Frames(1);
  nitro->CurrentNitro = 0;
  Set(1, 10);
  controller->EnableNitro();
  EXPECT_TRUE(nitro_sound->playing());
  EXPECT_FLOAT_EQ(physics->currentAngle, 4);
  Frames(1);
  EXPECT_FALSE(controller->isNitro);
  EXPECT_FALSE(nitro_sound->playing());
  // From 10 the car loses 0.025 and gains 11 in first gear, which makes 20.975; a nitro step would
  // have added 21.
  EXPECT_FLOAT_EQ(Speed(), 9.975f + 11);  // an ordinary drive step
}

TEST_F(DragCarTest, HoldingShiftAppliesNitroEvenWithAnEmptyTank) {
  Frames(1);
  nitro->CurrentNitro = 0;
  input().PressKey(host::Key::kLeftShift);
  for (int i = 0; i < 3; ++i) {
    // Speed goes back to 0 before each frame, so each check sees a single step. At standstill the
    // usual loss of 0.025 does not apply, which leaves exactly 21.
    Set(1, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Speed(), 21) << "frame " << i;  // the nitro step, every frame
    EXPECT_TRUE(nitro_sound->playing());
  }
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces.
struct KeyCase {
  const char* name;
  std::vector<host::Key> keys;
  int gear_after;
};

class GearKeysTest : public DragCarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GearKeysTest, OneShiftPerFrame) {
  // Third gear leaves room in both directions, so neither limit can hide a wrong shift.
  Set(3, 0);
  Frames(1);
  for (host::Key k : GetParam().keys) input().PressKey(k);
  Frames(1);
  EXPECT_EQ(gearbox->currentTransfer, GetParam().gear_after);
  Frames(1);  // held keys do not shift again
  EXPECT_EQ(gearbox->currentTransfer, GetParam().gear_after);
}

// With both arrows pressed the result is 4, so the two neither cancel out at 3 nor follow the
// order of pressing, in which down comes first.
INSTANTIATE_TEST_SUITE_P(
    RaceStep, GearKeysTest,
    ::testing::Values(KeyCase{"Up", {host::Key::kUpArrow}, 4},
                      KeyCase{"Down", {host::Key::kDownArrow}, 2},
                      KeyCase{"BothUpWins", {host::Key::kDownArrow, host::Key::kUpArrow}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCarTest, TheFlagEndsTheRace) {
  Set(2, 50);
  Frames(1);
  TouchTrigger("Flag");
  Frames(2);  // at least one physics step
  EXPECT_TRUE(controller->isFinished);
  EXPECT_TRUE(panel->activeFlag());
  EXPECT_EQ(game->resultText->text, "FINISH");
  EXPECT_FALSE(engine_sound->playing());
  EXPECT_TRUE(braking->playing());
}

TEST_F(DragCarTest, OtherTriggersAreIgnored) {
  Frames(1);
  TouchTrigger("Untagged");
  Frames(2);
  EXPECT_FALSE(controller->isFinished);
  EXPECT_FALSE(panel->activeFlag());
}

TEST_F(DragCarTest, AfterTheFinishCommandsDoNothingAndTheCarBrakes) {
  Set(2, 50);
  Frames(1);
  controller->isFinished = true;
  // Stopping the sound and filling the tank leave isFinished as the only reason for the commands
  // below to do nothing.
  gear->Stop();
  nitro->CurrentNitro = 4;
  controller->NextGear();
  controller->PreviousGear();
  controller->EnableNitro();
  input().PressKey(host::Key::kUpArrow);
  input().PressKey(host::Key::kLeftShift);
  float before = Speed();
  Frames(1);
  EXPECT_EQ(gearbox->currentTransfer, 2);
  EXPECT_FALSE(gear->playing());
  EXPECT_FALSE(controller->isNitro);
  EXPECT_FALSE(nitro_sound->playing());
  // The car loses the ordinary 0.025 and another 0.5 from braking, and gains nothing although
  // Shift is held.
  EXPECT_FLOAT_EQ(Speed(), before - 0.025f - 0.5f);
}

TEST_F(DragCarTest, AfterTheFinishTheSlippingStaysSilent) {
  Set(1, 0);  // at standstill the tachometer asks for the slipping sound every frame
  Frames(1);
  EXPECT_TRUE(slippage->playing());
  // The sound was confirmed on just before, and gear and speed stay unset after it, so the silence
  // comes from the finish.
  controller->isFinished = true;
  Frames(1);
  EXPECT_FALSE(slippage->playing());
}

}  // namespace
