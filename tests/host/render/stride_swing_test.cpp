// A figure's limbs swing as it walks: the two legs always opposite, still when it stands, and a
// jump across the map is no stride.
#include <gtest/gtest.h>

#include <cmath>

#include "host/render/stride_swing.h"
#include "render_fixture.h"

namespace {

class StrideSwingTest : public test::RenderTest {
 protected:
  // The limb's swing forwards (degrees; negative backwards).
  static float Swing(const host::SceneObject& limb) {
    float x = limb.localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
};

TEST_F(StrideSwingTest, LegsSwingOppositeWhileWalkingAndHangStillStanding) {
  host::SceneObject& walker = Object("Walker");
  host::StrideSwing* legs[2];
  for (int i = 0; i < 2; ++i) {
    host::SceneObject& leg = Object(i == 0 ? "Leg L" : "Leg R", &walker);
    legs[i] = &leg.Add<host::StrideSwing>();
    legs[i]->walker = walker;
    legs[i]->opposite = i == 1;
  }
  float widest = 0;
  for (int f = 0; f < 60; ++f) {
    walker.SetPosition(walker.position() + host::Vec3{0, 0, 1.5f / 60});  // 1.5 units a second
    Frames(1);
    const float l = Swing(legs[0]->object()), r = Swing(legs[1]->object());
    EXPECT_NEAR(l, -r, 0.01f) << f;
    widest = std::max(widest, std::abs(l));
  }
  EXPECT_GT(widest, 15);
  Frames(60);
  EXPECT_NEAR(Swing(legs[0]->object()), 0, 0.5f);
  // Put elsewhere at once: no swing.
  walker.SetPosition({100, 0, 100});
  Frames(1);
  EXPECT_NEAR(Swing(legs[0]->object()), 0, 0.5f);
}

}  // namespace
