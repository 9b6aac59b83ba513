/*
 * Tests the tween service through whole engine frames: a test starts a move with MoveTo(), steps
 * the engine by 0.1 s and compares the object's position with one worked out by hand. Moves are
 * linear, so the distance covered is proportional to the game time passed. The remaining tests
 * cover path lookup by name, replaced and orphaned moves, and options that must be refused.
 */
#include "host/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host_fixture.h"

namespace {

using host::Tweener;
using host::TweenOptions;
using host::Vec3;

class TweenTest : public test::HostTest {
 protected:
  Tweener& tweens() { return engine->Get<Tweener>(); }

  host::TweenPath& AddPath(const char* name, std::vector<Vec3> nodes) {
    auto& path = Object(name).Add<host::TweenPath>();
    path.pathName = name;
    path.nodes = std::move(nodes);
    return path;
  }

  // Static, so that a behaviour declared inside a test can call it without the fixture object.
  static TweenOptions Linear(std::vector<Vec3> nodes, float seconds) {
    return {{"path", std::move(nodes)}, {"easetype", std::string("linear")}, {"time", seconds}};
  }
};

// The tolerance absorbs the rounding that builds up when 0.1 s steps are summed.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(TweenTest, PathsAreFoundByNameWhileTheirObjectIsInTheScene) {
  AddPath("In", {{1, 0, 0}});
  host::TweenPath& hidden = AddPath("Hidden", {{2, 0, 0}});
  hidden.object().SetActiveFlag(false);
  AddPath("In", {{9, 9, 9}});  // a second path of that name is never the one found

  EXPECT_EQ(tweens().GetPath("In"), (std::vector<Vec3>{{1, 0, 0}}));
  EXPECT_EQ(tweens().GetPath("Hidden"), (std::vector<Vec3>{{2, 0, 0}}));
  // Names are case-sensitive, and GetPath() throws for an unknown one where FindPath() returns
  // null.
  EXPECT_THROW(tweens().GetPath("in"), std::out_of_range);

  engine->Destroy(hidden.object());
  EXPECT_EQ(tweens().FindPath("Hidden"), nullptr);
}

// From the object's position through every node at constant speed: (0,0,0) -> (3,0,0) ->
// (3,4,0) is 7 units long, covered in 0.7 s of game time, one unit per 0.1 s.
TEST_F(TweenTest, MovesAtConstantSpeedThroughTheNodesInGameTime) {
  host::SceneObject& panel = Object("panel");
  tweens().MoveTo(panel, Linear({{3, 0, 0}, {3, 4, 0}}, 0.7f));

  // Frame counts add up from case to case. After the third, 4 frames or 0.4 s have passed: 4
  // units, of which 3 run along x and 1 up y.
  struct Case {
    int frames;
    Vec3 expected;
  } cases[] = {
      {1, {1, 0, 0}},                  // 0.1 s
      {1, {2, 0, 0}}, {2, {3, 1, 0}},  // round the corner
      {2, {3, 3, 0}}, {1, {3, 4, 0}},  // done: exactly on the last node
      {5, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    Frames(c.frames, 0.1f);
    ExpectNear(panel.position(), c.expected);
  }
  // Compared exactly, without the tolerance: a finished move must land on the node itself.
  EXPECT_EQ(panel.position(), (Vec3{3, 4, 0}));
  EXPECT_TRUE(tweens().moves().empty());
}

TEST_F(TweenTest, WaitsWhileGameTimeStandsStillOrItsObjectIsInactive) {
  host::SceneObject& panel = Object("panel");
  tweens().MoveTo(panel, Linear({{10, 0, 0}}, 1.0f));
  engine->time().timeScale = 0;
  Frames(5, 0.1f);
  ExpectNear(panel.position(), {0, 0, 0});
  engine->time().timeScale = 1;
  Frames(3, 0.1f);
  // Three frames at 10 units per second give x = 3; the five inactive frames add nothing, and two
  // more reach 5.
  panel.SetActiveFlag(false);
  Frames(5, 0.1f);
  ExpectNear(panel.position(), {3, 0, 0});
  panel.SetActiveFlag(true);
  Frames(2, 0.1f);
  ExpectNear(panel.position(), {5, 0, 0});
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneFromWhereTheObjectIs) {
  host::SceneObject& panel = Object("panel");
  tweens().MoveTo(panel, Linear({{10, 0, 0}}, 1.0f));
  Frames(5, 0.1f);  // halfway, at (5,0,0)
  tweens().MoveTo(panel, Linear({{5, 10, 0}}, 1.0f));
  // The first move must be gone, or both would pull the panel towards different targets.
  ASSERT_EQ(tweens().moves().size(), 1u);
  Frames(5, 0.1f);
  // The new path runs from (5,0,0) to (5,10,0), so half of its second covers 5 units of y.
  ExpectNear(panel.position(), {5, 5, 0});
  Frames(5, 0.1f);
  ExpectNear(panel.position(), {5, 10, 0});
}

// A move started inside a frame has not had any of that frame's time.
TEST_F(TweenTest, AMoveStartedDuringAFrameTakesItsFirstStepInTheNext) {
  struct Starter : host::Behaviour {
    void onFrame() override {
      if (engine().time().frameCount == 2)
        engine().Get<Tweener>().MoveTo(object(), Linear({{10, 0, 0}}, 1.0f));
    }
  };
  host::SceneObject& panel = Object("panel");
  panel.Add<Starter>();
  Frames(2, 0.1f);
  ExpectNear(panel.position(), {0, 0, 0});
  // Frame 3 is the first to count: 0.1 s at 10 units per second.
  Frames(1, 0.1f);
  ExpectNear(panel.position(), {1, 0, 0});
}

TEST_F(TweenTest, AMoveEndsWithItsObject) {
  host::SceneObject& panel = Object("panel");
  tweens().MoveTo(panel, Linear({{10, 0, 0}}, 1.0f));
  // Destroyed before the move has taken a single step, so the service must cope with a target that
  // is already gone.
  engine->Destroy(panel);
  Frames(2, 0.1f);
  EXPECT_TRUE(tweens().moves().empty());
}

TEST_F(TweenTest, RejectsOptionsItCannotCarryOut) {
  host::SceneObject& panel = Object("panel");
  const TweenOptions bad[] = {
      {{"time", 0.1f}},                 // no path
      {{"path", std::vector<Vec3>{}}},  // no nodes
      {{"path", std::vector<Vec3>{{1, 0, 0}}}, {"time", std::string("fast")}},
      {{"path", std::vector<Vec3>{{1, 0, 0}}}, {"time", -1.0f}},
      {{"path", std::vector<Vec3>{{1, 0, 0}}}, {"easetype", std::string("easeOutExpo")}},
      {{"path", std::vector<Vec3>{{1, 0, 0}}}, {"speed", 3.0f}},
  };
  for (const TweenOptions& options : bad) {
    EXPECT_THROW(tweens().MoveTo(panel, options), std::invalid_argument);
  }
  // A refused call must leave no half-started move behind.
  EXPECT_TRUE(tweens().moves().empty());
}

}  // namespace
