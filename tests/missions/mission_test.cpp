/*
 * Plays the missions of the open world from the marker to the end of a run. Driving into a marker
 * opens the mission screen, its Start button places the car and starts the clock, and each gate
 * passed shows the next until the run is completed or the time is up. The mission scripts keep
 * their clocks and requests in static fields, so the tests write these directly to jump to a
 * moment, such as the last half second. A request flag stays set until some script takes it and
 * clears it, and several tests check who does so.
 */
#include <string>

#include "host/ui.h"
#include "open_world_fixture.h"
#include "missions/challange_script.h"
#include "missions/challange_script1.h"
#include "missions/challange_script4.h"
#include "missions/challange_script5.h"
#include "missions/start_mission.h"
#include "missions/start_mission1.h"
#include "missions/start_mission3.h"
#include "progress/coin_gameobject.h"
#include "shared/state.h"
#include "traffic/traffic_mode_system.h"
#include "traffic/traffic_system_on_off.h"
#include "vehicle/touch_button2.h"

namespace {

class MissionTest : public test::OpenWorldTest {
 protected:
  void Enter(const char* marker = "start_challange1") {
    DriveInto(Find(std::string("World/") + marker));
  }
  // The step after the click lets the scripts act on it before the caller looks.
  void PressStart(const char* map = "waterfront") {
    Find(std::string("Canvas/MissionScreen/Back ") + map + "/Start").Get<host::Button>()->Click();
    Step();
  }
  // Gates are numbered from 1, and the result may be a gate that is hidden at the time.
  host::SceneObject& Gate(const char* course, int number) {
    return Find(std::string("World/") + course + "/gate " + std::to_string(number));
  }
  std::string Counter() { return Find("Canvas/Counter/CounterText").Get<host::Text>()->text; }
  std::string Clock() { return Find("Canvas/CountDown/TimerText").Get<host::Text>()->text; }
};

TEST_F(MissionTest, EntryAtTheExactMarkerNameOnly) {
  // A capital letter, a number that is not in use and a missing last digit: a match by prefix or
  // without regard to case would let one of them through.
  for (const char* near_miss : {"Start_challange1", "start_challange1 (9)", "start_challange"}) {
    host::SceneObject& o = engine->CreateObject(near_miss);
    o.SetPosition({3000, 0, 0});
    o.Add<host::BoxCollider>();
    DriveInto(o);
  }
  EXPECT_FALSE(Shown("Canvas/MissionScreen"));

  Enter();
  EXPECT_TRUE(Shown("Canvas/MissionScreen"));
  EXPECT_TRUE(Shown("Canvas/MissionScreen/Back waterfront"));
  EXPECT_FALSE(Shown("Canvas/DrivingScreen"));
  // Entering one mission hides the other missions' markers as well.
  EXPECT_FALSE(Shown("World/start_challange1 (4)"));
  EXPECT_TRUE(traffic_system_on_off::traffic_system_bool);
  EXPECT_EQ(engine->audio().listenerVolume(), 0.0f);
  // The clock is set but stands still until Start is pressed.
  EXPECT_EQ(start_mission::timer1, 20.0f);
  EXPECT_FALSE(start_mission::time_bool);
}

TEST_F(MissionTest, StartPlacesTheCarAndOnlyTheWaterfrontLetsGoOfTheButtons) {
  // A value other than 0, so that a reset can be told from no change. The mountain is started
  // first because it has to leave the value alone.
  TouchButton2::hallo1 = 1450;
  Enter("start_challange1 (1)");
  PressStart("mountain");
  EXPECT_EQ(TouchButton2::hallo1, 1450.0f);
  EXPECT_EQ(Counter(), "0/26");
  host::Vec3 angles = car->eulerAngles();
  EXPECT_NEAR(angles.y, 321.9f, 1e-2f);

  Find("World/start_challange1").SetActiveFlag(true);  // as a return to free driving does
  Enter();
  PressStart();
  EXPECT_EQ(TouchButton2::hallo1, 0.0f);
  EXPECT_EQ(Counter(), "0/86");
  EXPECT_TRUE(start_mission::time_bool);
  EXPECT_EQ(engine->audio().listenerVolume(), 1.0f);
  EXPECT_NEAR(car->position().x, -623.0944f, 1e-2f);
  EXPECT_NEAR(car->eulerAngles().y, 87.165f, 1e-2f);
  EXPECT_TRUE(Shown("World/Course waterfront/gate 1"));
}

TEST_F(MissionTest, ClockRunsOutToGameOver) {
  Enter();
  PressStart();
  // One step takes 0.02 s off, which leaves 2.49.
  start_mission::timer1 = 2.51f;
  Step();  // 2.49 shows 2
  EXPECT_EQ(Clock(), "Countdown : 2");
  // Two classes have a flag of this name: this one is set here, and the one checked at the end
  // belongs to traffic_system_on_off.
  traffic_mode_system::traffic_system_bool = true;
  // 2.49 - 2.6 = -0.11, which reads 0 as a whole number; rounding down would show -1.
  Frames(1, 2.6f);  // a long frame: the label shows the negative whole number
  EXPECT_EQ(Clock(), "Countdown : 0");
  EXPECT_TRUE(Shown("Canvas/MissionScreen/GameOver"));
  EXPECT_FALSE(start_mission::time_bool);
  // Already back at the full time, ready for the next attempt.
  EXPECT_EQ(start_mission::timer1, 20.0f);
  EXPECT_TRUE(Shown("World/start_challange1 (2)"));
  EXPECT_FALSE(Shown("World/Course waterfront"));
  EXPECT_FALSE(traffic_system_on_off::traffic_system_bool);
}

TEST_F(MissionTest, GatesCountOnceAddFiveSecondsAndTheLastArmsTheFinish) {
  Enter("start_challange1 (1)");
  PressStart("mountain");
  start_mission1::time_bool = false;  // a gate adds its seconds also while the clock stands
  // While the clock stands, the gate's 5 seconds are the only change, so the sum can be compared
  // without allowing for elapsed steps.
  float before = start_mission1::timer1;
  host::SceneObject& first = Gate("Course mountain", 1);
  auto& traffic = engine->CreateObject("traffic car");  // any collider passes a gate
  traffic.Add<host::RigidBody>();
  traffic.Add<host::BoxCollider>();
  traffic.SetPosition(first.position());
  Step(2);
  // The same collider on the same gate again: the counter must stay at 1 and the seconds must not
  // be added twice.
  traffic.SetPosition(first.position());
  Step(2);
  EXPECT_EQ(Counter(), "1/26");
  EXPECT_FLOAT_EQ(start_mission1::timer1, before + 5);
  EXPECT_TRUE(Shown("World/Course mountain/gate 2"));
  EXPECT_GT(log->Count("False true global"), 0);
  engine->Destroy(traffic);

  start_mission1::time_bool = true;
  // In order, because passing a gate is what shows the next one.
  for (int n = 2; n <= 25; ++n) DriveInto(Gate("Course mountain", n));
  start_mission1::timer1 = 0.5f;
  host::SceneObject& last = Gate("Course mountain", 26);
  // Placed by hand and not with DriveInto, so that exactly one step runs before the checks.
  car->SetPosition(last.position());
  Step(1);
  // 0.5 + 5 = 5.5 with no step time taken off: the last gate stops the clock at once, and 60 more
  // steps must leave it there.
  EXPECT_FLOAT_EQ(start_mission1::timer1, 5.5f);
  EXPECT_FALSE(start_mission1::time_bool);
  // Right after the gate, the finish may be still requested or already shown; both are accepted.
  EXPECT_TRUE(coin_gameobject::challange1 || Shown("Canvas/MissionScreen/Complete"));
  Step(60);
  EXPECT_FLOAT_EQ(start_mission1::timer1, 5.5f);
  EXPECT_GT(log->Count("True true global"), 0);
  EXPECT_GT(log->Count("ook"), 0);
}

TEST_F(MissionTest, ACompletedRunPaysTheBonusAndShowsTheCompletionPanel) {
  Enter();
  PressStart();
  for (int n = 1; n <= 86; ++n) DriveInto(Gate("Course waterfront", n));
  // Here the gates alone do not complete the run: the finish is an object of its own, driven into
  // after gate 86.
  DriveInto(Find("World/Course waterfront/finish"));
  EXPECT_TRUE(Shown("Canvas/MissionScreen/Complete"));
  EXPECT_FALSE(start_mission::true_false);
  EXPECT_FALSE(coin_gameobject::challange1);  // paid by the coin counter
  EXPECT_EQ(engine->preferences().GetInt("save"), 5000);
}

TEST_F(MissionTest, ASecondAttemptAfterGameOverFindsItsFirstGate) {
  Enter();
  PressStart();
  DriveInto(Gate("Course waterfront", 1));
  DriveInto(Gate("Course waterfront", 2));
  // One frame longer than the time left, so the run fails without passing another gate.
  Frames(1, 40.0f);  // time out with gate 3 left shown
  ASSERT_TRUE(Shown("Canvas/MissionScreen/GameOver"));
  Enter();  // the request raised here is consumed by the leftover gate 3
  // Reads the gate's own flag, which does not depend on whether its course is shown.
  EXPECT_FALSE(Find("World/Course waterfront/gate 3").activeFlag());
  PressStart();
  EXPECT_TRUE(Shown("World/Course waterfront/gate 1"));
  DriveInto(Gate("Course waterfront", 1));
  EXPECT_EQ(Counter(), "1/86");
}

TEST_F(MissionTest, ClearingRequestWaitsForAnActiveGateAndTheArenaCoursesShareIt) {
  start_mission3::auf = true;  // no gate of the race arena is active
  Step(3);
  EXPECT_TRUE(start_mission3::auf);
  // A gate is active in the scene only if its course is too, so both flags have to be set.
  Find("World/Course race arena count-up").SetActiveFlag(true);
  Gate("Course race arena count-up", 4).SetActiveFlag(true);
  Step();
  // The gate that takes the request clears it, hides itself and brings back the first gate of the
  // course; the log line counts how often that happened.
  EXPECT_FALSE(start_mission3::auf);
  EXPECT_FALSE(Gate("Course race arena count-up", 4).activeFlag());
  EXPECT_TRUE(Gate("Course race arena count-up", 1).activeFlag());  // erste
  EXPECT_EQ(log->Count("ook"), 1);

  // With gates of both arena courses active, one request is consumed by exactly one of them.
  Find("World/Course race arena").SetActiveFlag(true);
  Gate("Course race arena", 7).SetActiveFlag(true);
  Gate("Course race arena count-up", 9).SetActiveFlag(true);
  // Adds up three bools. Gate 1 counts too, since the request above left it active.
  auto active = [&] {
    return Gate("Course race arena", 7).activeFlag() +
           Gate("Course race arena count-up", 9).activeFlag() +
           Gate("Course race arena count-up", 1).activeFlag();
  };
  ASSERT_EQ(active(), 3);
  start_mission3::auf = true;
  Step();
  EXPECT_FALSE(start_mission3::auf);
  EXPECT_EQ(log->Count("ook"), 2);
  // One gate fewer, whichever took the request: once the flag is cleared, the others find nothing
  // to do.
  EXPECT_EQ(active(), 2);
}

TEST_F(MissionTest, CountUpChallengeFailsAt120) {
  Enter("start_challange1 (4)");
  // This start button lies on another path than the ones PressStart clicks.
  Find("Canvas/MissionScreen/GridW2/StartCountUp").Get<host::Button>()->Click();
  Step();
  EXPECT_TRUE(start_mission3::time_bool1);
  EXPECT_TRUE(Shown("World/Course race arena count-up/gate 1"));
  DriveInto(Gate("Course race arena count-up", 1));
  EXPECT_EQ(Counter(), "");  // the count-up course has no counter and adds no time
  // One step makes 119.92, which the label already rounds to 120 while the run goes on. Five more
  // steps make 120.02, past the limit.
  start_mission3::timer1 = 119.9f;
  Step(1);
  EXPECT_EQ(Clock(), "120 < 120");
  EXPECT_TRUE(start_mission3::time_bool1);
  Step(5);
  EXPECT_FALSE(start_mission3::time_bool1);
  EXPECT_TRUE(Shown("Canvas/MissionScreen/GameOver"));
}

TEST_F(MissionTest, ReturnToGarageStopsOnlyTheFirstControllerThatSeesIt) {
  start_mission::time_bool = true;
  start_mission1::time_bool = true;
  // One flag serves all the mission controllers. The first to see it clears it, so the second
  // clock keeps running.
  shared::PauseMenuController::back_to_garage_bool = true;
  Step();
  EXPECT_FALSE(start_mission::time_bool);  // the first controller on the car
  EXPECT_TRUE(start_mission1::time_bool);
  EXPECT_FALSE(shared::PauseMenuController::back_to_garage_bool);
}

TEST_F(MissionTest, AnEmptyReferenceGivesOneErrorLine) {
  // Added in code, so nothing has assigned its fields as a scene would.
  auto& m = car->Add<start_mission1>();
  Step();
  // Drops whatever the step before has logged, so that only the hook's own output is counted.
  log->Clear();
  // Runs the method as a named hook of the component, which is where the object, script and hook
  // names at the start of the error line come from.
  engine->RunHook(m, "start_challaenge", [&] { m.start_challaenge(); });
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "SportsCar (2)/start_mission1 (start_challaenge): field 'text_anzahl' is "
            "empty; assign it in the scene");
}

}  // namespace
