/*
 * Checks the needle gauges by giving them values and reading back the needle's angle, and for the
 * tachometer the slip sound as well. The parameterised cases call ShowArrowAngle directly, so no
 * race step stands between the value and the needle. The open-world cases leave the speedometer
 * enabled and let a frame run it: it takes a static speed, converts it, and publishes the result
 * through statics, a label and the needle.
 */
#include <gtest/gtest.h>

#include "drag_car_fixture.h"
#include "dragrace/nitrometer.h"
#include "dragrace/speedometer.h"
#include "dragrace/tachometer.h"
#include "host/random.h"
#include "vehicle/graph_overlay.h"

namespace {

using test::DragCarTest;
using test::HostTest;

// The needle's z angle in (-180, 180].
float NeedleZ(const host::SceneObject& needle) {
  // Euler angles read back from 0 to 360, so a needle set to -79 arrives as 281 and needs 360
  // taken off.
  float z = needle.eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

class TachometerTest : public DragCarTest {
 protected:
  void SetUp() override {
    controller->set_enabled(false);  // the test calls the gauge itself
    Frames(1);
    // Silences whatever the first frame started, so that playing() afterwards reflects the test's
    // own calls.
    slippage->Stop();
  }
  const host::SceneObject& needle() const { return *tacho->arrow; }
};

struct TachoCase {
  float top;
  float speed;
  float angle;
  bool slipping;
};

class TachometerSweepTest : public TachometerTest,
                            public ::testing::WithParamInterface<TachoCase> {};

TEST_P(TachometerSweepTest, NeedleAndSlippingBelowTheTopSpeed) {
  const TachoCase& c = GetParam();
  tacho->ShowArrowAngle(c.top, c.speed);
  EXPECT_NEAR(NeedleZ(needle()), c.angle, 1e-3f);
  EXPECT_NEAR(tacho->GetArrowAngle(c.top, c.speed), c.angle, 1e-3f);
  EXPECT_EQ(slippage->playing(), c.slipping);
}

// The needle sweeps 236 degrees, from 117 down to -119, so with a top speed of 236 one unit of
// speed is one degree: 117 - 196 = -79. The 40 is measured in degrees, not speed. At 30 of 60 the
// needle is only 30 units short but 118 degrees from the end, so the tyres still slip.
INSTANTIATE_TEST_SUITE_P(Gauges, TachometerSweepTest,
                         ::testing::Values(TachoCase{30, 0, 117, true},  // standstill
                                           TachoCase{236, 196, -79,
                                                     true},  // exactly 40 from the end
                                           TachoCase{236, 197, -80, false},  // within the last 40
                                           TachoCase{60, 30, -1, true},      // half the gear
                                           TachoCase{0, -5, 117, true}));    // empty range reads 0

TEST_F(TachometerTest, TremblesOnlyAtOrAboveTheTopSpeed) {
  // A fixed seed makes the trembling the same on each run, so the check on its spread cannot fail
  // by chance.
  engine->Get<host::Random>().Seed(7);
  for (float speed : {30.0f, 45.0f}) {
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < 200; ++i) {
      tacho->ShowArrowAngle(30, speed);
      lowest = std::min(lowest, NeedleZ(needle()));
      highest = std::max(highest, NeedleZ(needle()));
    }
    EXPECT_GE(lowest, -121.0f) << speed;
    EXPECT_LE(highest, -118.0f) << speed;
    EXPECT_GT(highest - lowest, 2.0f) << speed;  // drawn anew every call
    // Only the shown needle trembles; the computed angle stays at the end of the scale, even for a
    // speed of 45 against a top of 30.
    EXPECT_FLOAT_EQ(tacho->GetArrowAngle(30, speed), -119);
  }
  EXPECT_FALSE(slippage->playing());
}

TEST_F(TachometerTest, WithoutANeedleNothingHappens) {
  tacho->arrow = nullptr;
  // Standstill starts the slip sound when there is a needle, so silence here shows that the
  // missing needle skips the sound too.
  tacho->ShowArrowAngle(30, 0);
  EXPECT_FALSE(slippage->playing());
  EXPECT_FLOAT_EQ(tacho->GetMaxAngle(), -119);
}

struct NeedleCase {
  float value;
  float angle;
};

class SpeedometerNeedleTest : public HostTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(SpeedometerNeedleTest, FixedScaleUpTo240) {
  host::SceneObject& needle = Object("Needle");
  auto& speedo = Object("Speedo").Add<Speedometer>();
  speedo.set_enabled(false);
  speedo.arrow = needle;
  speedo.ShowArrowAngle(GetParam().value);
  EXPECT_NEAR(NeedleZ(needle), GetParam().angle, 1e-3f);
}

// The scale covers 233 degrees, from 116 to -117, so 120 of 240 gives 116 - 116.5 = -0.5. A value
// of 300 is held at the end of the scale.
INSTANTIATE_TEST_SUITE_P(Gauges, SpeedometerNeedleTest,
                         ::testing::Values(NeedleCase{0, 116}, NeedleCase{120, -0.5f},
                                           NeedleCase{240, -117}, NeedleCase{300, -117}));

class NitrometerNeedleTest : public HostTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NitrometerNeedleTest, FullToEmpty) {
  host::SceneObject& needle = Object("Needle");
  auto& gauge = Object("Nitro").Add<Nitrometer>();
  gauge.arrow = needle;
  gauge.CurrentNitro = GetParam().value;
  gauge.ShowArrowAngle();
  EXPECT_NEAR(NeedleZ(needle), GetParam().angle, 1e-3f);
}

// A full tank of 4 reads -87 and an empty one 82.5, a span of 169.5 degrees, so half a tank gives
// 82.5 - 84.75 = -2.25. Below zero the needle rests at empty.
INSTANTIATE_TEST_SUITE_P(Gauges, NitrometerNeedleTest,
                         ::testing::Values(NeedleCase{4, -87}, NeedleCase{2, -2.25f},
                                           NeedleCase{0, 82.5f}, NeedleCase{-0.1f, 82.5f}));

TEST_F(HostTest, NitroTankFillsWhenFirstEnabledAndBurnsByTheFrameTime) {
  auto& gauge = Object("Nitro").Add<Nitrometer>();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(gauge.CurrentNitro, 4);
  // Takes no argument: it burns the length of the last frame, 0.25 s, at one unit a second.
  gauge.CalculateNitro();
  EXPECT_FLOAT_EQ(gauge.CurrentNitro, 3.75f);
}

class OpenWorldSpeedTest : public HostTest {
 protected:
  void SetUp() override {
    needle = &Object("Needle");
    label = &Object("Kmh").Add<host::Text>();
    speedo = &Object("Speedo").Add<Speedometer>();
    speedo->arrow = *needle;
    speedo->kmh = *label;
  }
  host::SceneObject* needle = nullptr;
  host::Text* label = nullptr;
  Speedometer* speedo = nullptr;
};

TEST_F(OpenWorldSpeedTest, PublishesKilometresPerHour) {
  // The speed is multiplied by 3.6 and written back into the same static it was read from, so a
  // test has to set it anew before each frame. The needle then stands at 116 - 233 * 0.15 = 81.05.
  GraphOverlay::hallo_speed = 10;
  Frames(1);
  EXPECT_FLOAT_EQ(GraphOverlay::hallo_speed, 36);
  EXPECT_FLOAT_EQ(Speedometer::gkwh, 36);
  EXPECT_EQ(Speedometer::kmhb1.get(), 36.0);
  EXPECT_EQ(label->text, "36");
  EXPECT_NEAR(NeedleZ(*needle), 116 + (-117 - 116) * 36.0f / 240, 1e-3f);
}

TEST_F(OpenWorldSpeedTest, RoundsHalvesToEven) {
  // Both halves go to the even 22, one down and one up. Only the label and kmhb1 are rounded; gkwh
  // keeps the fraction.
  for (auto [kmh, shown] : {std::pair{22.5f, "22"}, std::pair{21.5f, "22"}}) {
    GraphOverlay::hallo_speed = kmh * 0.2777778f;  // converts back to exactly `kmh`
    Frames(1);
    EXPECT_EQ(label->text, shown) << kmh;
    EXPECT_EQ(Speedometer::kmhb1.get(), 22.0) << kmh;
    EXPECT_FLOAT_EQ(Speedometer::gkwh, kmh);
  }
}

TEST_F(OpenWorldSpeedTest, WithoutANeedleTheSpeedIsLeftAlone) {
  // The needle gates the whole update: without it the conversion and the published values are
  // skipped along with the drawing.
  speedo->arrow = nullptr;
  GraphOverlay::hallo_speed = 10;
  Frames(1);
  EXPECT_FLOAT_EQ(GraphOverlay::hallo_speed, 10);
  EXPECT_FLOAT_EQ(Speedometer::gkwh, 0);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
