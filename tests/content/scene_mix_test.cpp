// The mix's rules as numbers: when the tyres squeal, how the drag car's engine revs.
#include <gtest/gtest.h>

#include "content/sounds/scene_sounds.h"

namespace {

TEST(SceneMix, TheTyresSquealOnlyPastTheirGrip) {
  struct Case {
    float forward, sideways, squeal;
    const char* what;
  };
  for (const Case& c : {
           Case{0, 0, 0, "rolling straight"},
           Case{0.8f, 0, 0, "pulling away at the tyres' grip"},
           Case{-0.8f, 0.05f, 0, "braking at the grip"},
           Case{0, 0.15f, 0, "a gentle bend"},
           Case{0, -0.45f, 0.5f, "a slide, either way"},
           Case{0, 13.5f, 1, "the hand brake's slide"},
           Case{-1, 0, 1, "a wheel locked"},
       })
    EXPECT_NEAR(content::SceneMix::Squeal(c.forward, c.sideways), c.squeal, 1e-5f) << c.what;
}

TEST(SceneMix, TheDragEngineClimbsThroughEveryGearAndFallsAtEachShift) {
  const float top[] = {30, 60, 90, 120, 160, 200};  // the gearbox's top speeds
  for (int gear = 1; gear <= 6; ++gear) {
    EXPECT_GT(content::SceneMix::DragEnginePitch(1, gear),
              1.4f * content::SceneMix::DragEnginePitch(0.5f, gear))
        << "gear " << gear;
    if (gear == 6) break;
    // Shifting up near the end of the rev needle's sweep.
    const float speed = 0.97f * top[gear - 1];
    EXPECT_LT(content::SceneMix::DragEnginePitch(speed / top[gear], gear + 1),
              content::SceneMix::DragEnginePitch(speed / top[gear - 1], gear))
        << "the shift to gear " << gear + 1;
  }
}

}  // namespace
