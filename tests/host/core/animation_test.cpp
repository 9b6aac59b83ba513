/*
 * Drives an animator frame by frame on one object, "Panel", and reads the outcome back from the
 * scene: position, alpha, colour, active flags and the list of logged errors. Clips are built in
 * code, mostly as a straight slide along x, so each expected position can be worked out by hand.
 * The fixture supplies two such states, and tests that need events or other tracks replace the
 * state table before calling Play. Event tests also add a behaviour whose operation table maps the
 * names used in clips to its methods.
 */
#include "host/animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/operations.h"
#include "host_fixture.h"

namespace {

using host::AnimationClip;
using host::Animator;

// Records the animation events it is sent; "Fail" uses an empty reference field.
class EventLog : public host::Behaviour {
 public:
  // Never assigned in these tests, so Fail always runs into the empty reference. The expected
  // error text quotes this field's name.
  SCENE_OBJECT(target);
  int actives = 0;
  void Active() { ++actives; }
  void Fail() { target->SetActiveFlag(false); }
  const host::OperationTable* operations() const override {
    // Static, so the table is built once and the returned pointer stays valid after the call.
    static const auto table = host::OperationTable::Of<EventLog>(
        {{"Active", &EventLog::Active}, {"Fail", &EventLog::Fail}});
    return &table;
  }
};

std::shared_ptr<AnimationClip> Move(const char* name, float length, float to_x, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  // The empty path means the animator's own object; other paths name children. With keys at 0 and
  // length, x grows evenly: 0.25 s into a 1 s slide to 100 gives 25.
  clip->positions.push_back({"", {{0, {0, 0, 0}}, {length, {to_x, 0, 0}}}});
  return clip;
}

class AnimatorTest : public test::HostTest {
 protected:
  AnimatorTest() : object(Object("Panel")), animator(object.Add<Animator>()) {
    animator.states = {{"Right", Move("Right", 1, 100)}, {"Left", Move("Left", 1, -100)}};
  }
  float X() const { return object.localPosition().x; }
  // Must stay declared before animator: members are initialised in declaration order, and the
  // animator is added through this reference.
  host::SceneObject& object;
  Animator& animator;
};

TEST_F(AnimatorTest, PlaysAStateFromANormalizedTimeAndHoldsItsEnd) {
  animator.Play("Right", 0, 0.25f);
  // Starting at 0.25 of a 1 s clip, a 0.25 s frame reaches 0.5, so x is 50. The four frames
  // further down would run to 1.5, but a clip that doesn't loop holds its last key.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(X(), 50);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_EQ(animator.currentState(), "Right");
}

TEST_F(AnimatorTest, UnknownStatesAndLayersChangeNothingAndSaySo) {
  animator.Play("Right");
  animator.Play("Up");
  // "Left" exists, so only the layer number is wrong here.
  animator.Play("Left", 1);
  EXPECT_EQ(animator.currentState(), "Right");
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "Panel/Animator: there is no state named 'Up'");
  EXPECT_EQ(Errors()[1], "Panel/Animator: there is no layer 1; only layer 0");
}

TEST_F(AnimatorTest, StateSpeedScalesTheClipAndZeroHoldsThePose) {
  animator.SetStateSpeed("Right", 2);
  animator.Play("Right");
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(X(), 50);
  // The speed changes in mid-play without moving the pose: x stays at the 50 reached by 0.25 s at
  // speed 2.
  animator.SetStateSpeed("Right", 0);
  Frames(10, 0.25f);
  EXPECT_FLOAT_EQ(X(), 50);
  EXPECT_FLOAT_EQ(animator.StateSpeed("Right"), 0);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeStandsStill) {
  engine->time().timeScale = 0;
  animator.Play("Right");
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(X(), 0) << "a game-time animator stands still";
  animator.clock = host::AnimatorClock::kUnscaledTime;
  // Reaching 50 rather than 100 shows that the frame spent at time scale 0 was not saved up.
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(X(), 50);
}

TEST_F(AnimatorTest, BooleanParametersMoveBetweenStates) {
  animator.parameterDefaults = {{"show", false}};
  // Each transition reads from, to, parameter, value. SetBool applies it at once, which is why the
  // state is checked with no frame in between.
  animator.transitions = {{"Left", "Right", "show", true}, {"Right", "Left", "show", false}};
  animator.Play("Left");
  animator.SetBool("show", true);
  EXPECT_EQ(animator.currentState(), "Right");
  EXPECT_TRUE(animator.GetBool("show"));
  animator.SetBool("show", true);  // already there: the state goes on
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(X(), 50);
  animator.SetBool("show", false);
  EXPECT_EQ(animator.currentState(), "Left");
  animator.SetBool("shown", true);
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Panel/Animator: there is no parameter named 'shown'"});
}

TEST_F(AnimatorTest, ActivationStartsOverAtTheEntryStateWithDefaultParameters) {
  animator.parameterDefaults = {{"show", false}};
  animator.entryState = "Left";
  object.SetActiveFlag(false);
  object.SetActiveFlag(true);
  EXPECT_EQ(animator.currentState(), "Left");
  // No transitions are set here, so this changes the parameter alone and Play has to move the
  // state. The next activation must undo both.
  animator.SetBool("show", true);
  animator.Play("Right");
  object.SetActiveFlag(false);
  object.SetActiveFlag(true);
  EXPECT_EQ(animator.currentState(), "Left");
  EXPECT_FALSE(animator.GetBool("show"));
}

struct EventCase {
  const char* name;
  float event_time;
  bool loop;
  int frames;  // of 0.25 s, on a 1 s clip
  int expected;
};

class AnimationEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEventTest, EventsCallTheNamedOperationOnceEachTimeTheyArePassed) {
  const EventCase& c = GetParam();
  auto clip = Move("Right", 1, 100, c.loop);
  clip->events.push_back({c.event_time, "Active"});
  animator.states = {{"Right", clip}};
  auto& log_behaviour = object.Add<EventLog>();
  animator.Play("Right");
  Frames(c.frames, 0.25f);
  EXPECT_EQ(log_behaviour.actives, c.expected);
}

// A clip that doesn't loop passes its end event once, even though ten frames last 2.5 s. The
// looping one runs 3 s and passes 0.5 s on each turn, at 0.5, 1.5 and 2.5, hence three calls.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationEventTest,
                         ::testing::Values(EventCase{"AtStart", 0, false, 1, 1},
                                           EventCase{"Midway", 0.5f, false, 1, 0},
                                           EventCase{"MidwayPassed", 0.5f, false, 3, 1},
                                           EventCase{"AtEndOnce", 1, false, 10, 1},
                                           EventCase{"LoopingEachTurn", 0.5f, true, 12, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnimatorTest, AFailingEventNamesTheBehaviourItsObjectAndTheField) {
  auto clip = Move("Right", 1, 100);
  clip->events.push_back({0.1f, "Fail"});
  clip->events.push_back({0.2f, "Nobody"});
  animator.states = {{"Right", clip}};
  object.Add<EventLog>();
  animator.Play("Right");
  // One 0.5 s frame passes both events. The failure of the first must not keep the second from
  // being handled, and the errors come in event order.
  Frames(1, 0.5f);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(
      Errors()[0],
      "Panel/EventLog (animation event Fail): field 'target' is empty; assign it in the scene");
  EXPECT_EQ(Errors()[1],
            "Panel/Animator: the event 'Nobody' of state 'Right' reaches no behaviour with that "
            "operation");
}

TEST_F(AnimatorTest, TracksReachChildrenAlphaColourAndActiveFlags) {
  host::SceneObject& child = Object("Child", &object);
  auto& group = child.Add<host::InterfaceGroup>();
  host::SceneObject& tinted = Object("Tinted", &object);
  auto& image = tinted.Add<host::Image>();
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Fade";
  clip->alphas.push_back({"Child", {{0, 0.0f}, {1, 1.0f}}});
  clip->colors.push_back({"Tinted", {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}});
  // Flags step instead of blending: at 0.5 s the key at 0 still holds, and the child goes inactive
  // only once 0.75 s is passed.
  clip->actives.push_back({"Child", {{0, true}, {0.75f, false}}});
  animator.states = {{"Fade", clip}};
  animator.Play("Fade");
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_FLOAT_EQ(image.colour.r, 0.5f);
  EXPECT_FLOAT_EQ(image.colour.b, 0.5f);
  EXPECT_TRUE(child.activeFlag());
  Frames(1, 0.5f);
  EXPECT_FALSE(child.activeFlag());
}

}  // namespace
