/*
 * Pins down the conventions of the quaternion code: the order of Euler turns, the range in which
 * angles are read back, and blending. Results are compared as turned vectors or angles.
 */
#include "host/math.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(host::Vec3 a, host::Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, AppliesZThenXThenY) {
  // 90 about y turns forward (z) to right (x).
  ExpectNear(host::Quat::Euler(0, 90, 0) * host::Vec3::Forward(), host::Vec3::Right());
  // z first, then x: (0, 0, 90) then (90, 0, 0) takes right to up... then to forward.
  host::Quat zx = host::Quat::Euler(90, 0, 90);
  ExpectNear(zx * host::Vec3::Right(), host::Quat::Euler(90, 0, 0) * host::Vec3::Up());
}

TEST(Euler, ReadsBackInZeroTo360) {
  struct Case {
    host::Vec3 in, out;
  } cases[] = {
      {{0, 447.165f, 0}, {0, 87.165f, 0}},
      {{0, 361.861f, 0}, {0, 1.861f, 0}},
      {{1.474f, 321.9f, 2.273f}, {1.474f, 321.9f, 2.273f}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  // Whole turns drop out: 447.165 - 360 = 87.165, and -10 + 360 = 350.
  for (const auto& c : cases) ExpectNear(host::Quat::Euler(c.in).EulerAngles(), c.out);
}

TEST(Quat, LerpBlendsAlongTheShortArc) {
  host::Quat a = host::Quat::Euler(0, 10, 0), b = host::Quat::Euler(0, 350, 0);
  // The two are 20 degrees apart through 0, so halfway is 0; the long way round would give 180.
  ExpectNear(host::Lerp(a, b, 0.5f).EulerAngles(), {0, 0, 0});
  // A factor above 1 stops at the second rotation, 350, and does not run on to 330.
  ExpectNear(host::Lerp(a, b, 2.0f).EulerAngles(), {0, 350, 0});
}

}  // namespace
