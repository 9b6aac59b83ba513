/*
 * Drives the touch buttons of the driving screen with presses and releases and checks what they
 * leave in static values, in the log, in the lights and marks, and in the engine sounds. The
 * buttons publish to statics that other classes own, such as the flags of `WheelDrive` and the
 * turn request of `DriftCamera`, and they read the speed from statics of `Speedometer`. A press or
 * release shows its effect only after a frame has run, so the tests follow the order event, frame,
 * check. Where the camera or the speedometer would act, the test writes the static itself.
 */
#include <cmath>
#include <functional>
#include <string>

#include "dragrace/speedometer.h"
#include "driving_screen.h"
#include "vehicle/drift_camera.h"
#include "vehicle/wheel_drive.h"

namespace {

using test::DrivingScreen;

// One button with the two statics it publishes to; `held` is the value expected while it is
// pressed.
struct Published {
  const char* button;
  host::SceneObject* object;
  host::Static<float>* value;
  host::Static<bool>* flag;
  float held;
};

class TouchButtons : public DrivingScreen {};

TEST_F(TouchButtons, HeldPublishesTheValueAndFlagReleasedClearsThem) {
  const Published cases[] = {
      {"steer left", left, &TouchButton::hallo, &WheelDrive::bool3, -50},
      {"steer right", right, &TouchButton1::hallo3, &WheelDrive::bool4, 50},
      {"accelerate", gas, &TouchButton2::hallo1, &WheelDrive::bool1, 1450},
      {"brake", brake, &TouchButton3::hallo2, &WheelDrive::bool2, -900},
      {"hand brake", hand_brake, &TouchButton4::hallo4, &WheelDrive::bool5, 50000},
  };
  for (const Published& c : cases) {
    SCOPED_TRACE(c.button);
    host::SceneObject& button = *c.object;
    Press(button);
    Frames(1);
    EXPECT_EQ(c.value->get(), c.held);
    EXPECT_TRUE(c.flag->get());
    // The other flags must stay down, which would catch two buttons publishing to each other's
    // static.
    for (const Published& other : cases) {
      if (&other == &c) continue;
      EXPECT_FALSE(other.flag->get()) << other.button;
    }
    Release(button);
    Frames(1);
    EXPECT_EQ(c.value->get(), 0.0f);
    EXPECT_FALSE(c.flag->get());
  }
}

// The statics are written in the frame update, not in the press event, so a press that is already
// over when the frame runs leaves no trace.
TEST_F(TouchButtons, APressAndReleaseBetweenTwoFramesPublishesNothing) {
  Frames(1);
  Press(*left);
  Release(*left);
  Frames(1);
  EXPECT_FALSE(left->Get<TouchButton>()->pressing);
  EXPECT_EQ(TouchButton::hallo.get(), 0.0f);
  EXPECT_FALSE(WheelDrive::bool3.get());
}

TEST_F(TouchButtons, RampRisesAndFallsBySensibilityPerSecondWithinZeroAndOne) {
  auto& button = *right->Get<TouchButton1>();
  Press(*right);
  // Each 0.1 s frame adds 0.3; the fourth step would reach 1.2 and is held at 1.
  const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (float e : expected) {
    Frames(1, 0.1f);
    EXPECT_NEAR(button.buttonInput, e, 1e-5f);
  }
  Release(*right);
  Frames(1, 0.1f);
  EXPECT_NEAR(button.buttonInput, 0.7f, 1e-5f);
  // From 0.7 the ramp passes 0.4 and 0.1 and reaches 0 in the third frame; the other two show that
  // it stays there.
  Frames(5, 0.1f);
  EXPECT_EQ(button.buttonInput, 0.0f);
}

TEST_F(TouchButtons, LogLinesEveryHeldOrReleasedFrame) {
  Press(*right);
  Frames(3);
  Release(*right);
  Frames(2);
  EXPECT_EQ(log->Count("hallohallo1"), 3);
  // Three held frames and two released ones make five, because the brake is not pressed in any of
  // them.
  EXPECT_EQ(log->Count("WHAT"), 5) << "the brake button is released in every frame";
}

// The brake turns the camera to the side view once the car reads 0 km/h, the accelerator turns
// it back; the hand brake's marks stay hidden in the side view.
TEST_F(TouchButtons, BrakeToRestTurnsTheCameraOnceAndAcceleratingTurnsItBack) {
  Speedometer::kmhb1 = 20.0;
  Press(*brake);
  Frames(1);
  EXPECT_TRUE(Shown(brake_lights[0]) && Shown(brake_lights[1])) << "braking a moving car";
  EXPECT_FALSE(DriftCamera::back_licht_steurung.get());

  Speedometer::kmhb1 = 0.0;  // 0.4 km/h already reads 0
  Frames(1);
  EXPECT_TRUE(DriftCamera::back_licht_steurung.get());
  EXPECT_TRUE(TouchButton3::is_down.get());
  EXPECT_FALSE(Shown(brake_lights[0]) || Shown(brake_lights[1]));

  // The test takes the camera's part and clears the request; a request raised again in the next
  // three frames would therefore be seen.
  DriftCamera::back_licht_steurung = false;  // the camera acted on it
  Frames(3);
  EXPECT_FALSE(DriftCamera::back_licht_steurung.get()) << "holding on does not turn it again";
  EXPECT_FALSE(Shown(brake_lights[0]) || Shown(brake_lights[1]));
  EXPECT_EQ(TouchButton3::hallo2.get(), -900.0f) << "and drives backwards";

  Release(*brake);
  Press(*hand_brake);
  Frames(1);
  EXPECT_TRUE(TouchButton3::is_down.get()) << "releasing the brake keeps the side view";
  EXPECT_EQ(TouchButton4::hallo4.get(), 50000.0f);
  EXPECT_FALSE(Shown(hand_brake_marks[0]) || Shown(hand_brake_marks[1]));

  // The hand brake is still held here, so its marks can appear below without a new press, once
  // `is_down` has fallen.
  Press(*gas);
  Frames(1);
  EXPECT_TRUE(DriftCamera::back_licht_steurung.get());
  EXPECT_FALSE(TouchButton3::is_down.get());
  DriftCamera::back_licht_steurung = false;
  Frames(1);
  EXPECT_FALSE(DriftCamera::back_licht_steurung.get()) << "one request per turn";
  EXPECT_TRUE(Shown(hand_brake_marks[0]) && Shown(hand_brake_marks[1]));

  Release(*hand_brake);
  Frames(1);
  EXPECT_FALSE(Shown(hand_brake_marks[0]) || Shown(hand_brake_marks[1]));
}

struct BandCase {
  float kmh;
  int band;  // 1 to 5: the one object of ash1 .. ash5 shown
};

TEST_F(TouchButtons, EngineSoundHasExactlyOneBandAtAnySpeed) {
  // The speeds lie on both sides of each limit: a limit belongs to the upper band, so 39.99 is in
  // band 1 and 40 in band 2.
  const BandCase cases[] = {{0, 1},      {39.99f, 1}, {40, 2},     {89.99f, 2}, {90, 3},
                            {134.9f, 3}, {135, 4},    {179.9f, 4}, {180, 5},    {260, 5}};
  // Lower limit and starting pitch of each band, indexed by band - 1.
  const float lower[] = {0, 40, 90, 135, 180};
  const float entry[] = {0.8f, 0.85f, 0.9f, 0.95f, 1.0f};
  for (const BandCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
    Speedometer::gkwh = c.kmh;
    Frames(1);
    // At 90 km/h this gives 1.7; at 260 it would give 3.4 and is cut to 3.
    const float base = std::fmin(c.kmh / 100 + 0.8f, 3.0f);  // the audio system's pitch limit
    EXPECT_NEAR(engine_sound[0]->pitch(), base, 1e-5f);
    EXPECT_EQ(engine_sound[1]->pitch(), engine_sound[0]->pitch());
    EXPECT_NEAR(engine_sound[2]->pitch(), c.band == 1 ? base : 0.8f, 1e-5f);
    for (int band = 1; band <= 5; ++band) {
      EXPECT_EQ(Shown(ash[band - 1]), band == c.band) << "ash" << band;
      if (band == 1) continue;
      // Band 2 uses source 3 and band 5 uses source 6; sources 0 to 2 were checked above.
      const host::AudioSource& source = *engine_sound[band + 1];
      EXPECT_EQ(source.volume(), band == c.band ? 1.0f : 0.0f) << "band " << band;
      // The pitch starts anew in each band: 135 km/h gives 0.95 in band 4, and 260 gives 80 / 100
      // + 1.0 = 1.8 in band 5. A band that is not playing rests at 0.8 with volume 0.
      const float pitch = band == c.band ? (c.kmh - lower[band - 1]) / 100 + entry[band - 1] : 0.8f;
      EXPECT_NEAR(source.pitch(), pitch, 1e-5f) << "band " << band;
    }
  }
}

TEST_F(TouchButtons, EnteringTheSecondBandAgainRerunsItsEntry) {
  const float speeds[] = {40, 60, 89, 100, 60, 20, 45};
  // The count grows only on entering the band from 40 to below 90: at 40, at 60 coming down from
  // 100, and at 45 coming up from 20. Moving within the band, as at 60 and 89, adds nothing.
  int sensor_lines[] = {1, 1, 1, 1, 2, 2, 3};
  for (size_t i = 0; i < std::size(speeds); ++i) {
    SCOPED_TRACE(std::to_string(speeds[i]) + " km/h");
    Speedometer::gkwh = speeds[i];
    Frames(1);
    EXPECT_EQ(log->Count("sensor"), sensor_lines[i]);
  }
  EXPECT_EQ(engine_sound[3]->volume(), 1.0f);
  // (45 - 40) / 100 + 0.85 = 0.90.
  EXPECT_NEAR(engine_sound[3]->pitch(), 0.90f, 1e-5f);
}

}  // namespace
