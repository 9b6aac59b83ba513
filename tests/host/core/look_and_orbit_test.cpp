/*
 * Turns objects towards a point and around one and checks the resulting directions and positions,
 * then follows pointer buttons through press, hold and release, one frame at a time.
 */
#include "host/input.h"
#include "host_fixture.h"

namespace {

using host::Vec3;

class LookAndOrbitTest : public test::HostTest {};

TEST_F(LookAndOrbitTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {{{0, 0, 0}, {0, 0, 5}},
                        {{1, 2, 3}, {-4, 2, 3}},
                        {{0, 5, 0}, {3, 0, 4}},
                        {{0, 0, 0}, {0, 10, 0}}};  // straight up: some up is picked
  for (const Case& c : cases) {
    host::SceneObject& o = Object("eye");
    o.SetPosition(c.from);
    o.LookAt(c.to);
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(host::Dot(o.forward(), host::Normalized(c.to - c.from)), 1, 1e-5f);
    EXPECT_NEAR(host::Dot(o.right(), Vec3::Up()), 0, 1e-5f);  // no roll
    // Looking straight up leaves the up vector level, with y about 0, so a tiny negative value
    // from rounding is allowed.
    EXPECT_GE(o.up().y, -1e-5f);
  }
  host::SceneObject& o = Object("still");
  o.SetEulerAngles({10, 20, 30});
  const host::Quat before = o.rotation();
  // A target at the object's own position gives no direction, so the rotation must stay as it was.
  o.LookAt(o.position());
  EXPECT_NEAR(host::Angle(o.rotation(), before), 0, 1e-4f);
}

TEST_F(LookAndOrbitTest, RotateAroundTurnsPositionAndRotationAboutThePoint) {
  host::SceneObject& o = Object("orbiter");
  o.SetPosition({12, 1, 2});
  o.RotateAround({2, 1, 2}, Vec3::Up(), 90);
  // The offset from the point is (10, 0, 0); 90 degrees about y turn it to (0, 0, -10), and adding
  // (2, 1, 2) gives (2, 1, -8).
  EXPECT_NEAR(host::Distance(o.position(), {2, 1, -8}), 0, 1e-4f);
  EXPECT_NEAR(o.eulerAngles().y, 90, 1e-3f);
}

TEST_F(LookAndOrbitTest, PointerButtonsGoDownAndUpOncePerPress) {
  host::Input& input = engine->Get<host::Input>();
  input.PressPointerButton(0);
  Frames(1);
  EXPECT_TRUE(input.PointerButtonWentDown(0));
  EXPECT_TRUE(input.PointerButtonHeld(0));
  EXPECT_FALSE(input.PointerButtonHeld(1));
  Frames(1);
  EXPECT_FALSE(input.PointerButtonWentDown(0));
  EXPECT_TRUE(input.PointerButtonHeld(0));
  input.ReleasePointerButton(0);
  input.PressPointerButton(7);  // no such button: ignored
  Frames(1);
  EXPECT_TRUE(input.PointerButtonWentUp(0));
  EXPECT_FALSE(input.PointerButtonHeld(0));
  EXPECT_FALSE(input.PointerButtonHeld(7));
}

}  // namespace
