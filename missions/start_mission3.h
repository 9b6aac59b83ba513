#pragma once

#include "missions/mission_run.h"

// The race-arena mission: a countdown course and a count-up challenge that fails at 120 s.
class start_mission3 : public MissionRun<start_mission3> {
  using Base = MissionRun<start_mission3>;

 public:
  static constexpr const char* kMarkerName = "start_challange1 (4)";
  static constexpr const char* kCounterText = "0/85";
  static constexpr host::Vec3 kStartPoint{848.9976f, 102.9505f, 890.6287f};
  static constexpr host::Vec3 kStartAngles{0, 126.167f, 0};
  // The count-up challenge fails at this many seconds.
  static constexpr float kCountUpLimit = 120.0f;

  SCENE_OBJECT(cylinder2);
  SCENE_OBJECT(cylinder2_true);
  SCENE_OBJECT(cylinder_invissble4);

  // The count-up challenge runs.
  static inline host::Static<bool> time_bool1{false};
  // The run under way is the count-up challenge: its best time is kept apart.
  static inline host::Static<bool> counting_up{false};

  // Bound to the two count-up buttons of the race-arena screen; both do the same.
  void start_challaenge1() { StartCountUp(); }
  void start_challaenge2() { StartCountUp(); }

 private:
  friend Base;

  void Entry();
  void BeginRun();
  void StartCountUp();
  void ShowCourse(host::ObjectRef& course, host::ObjectRef& finish);
  void Completion();
  void FailRun();
  void CountUpStep();
  bool ClockRunning() const { return time_bool || time_bool1; }
  void StopClocks();
  void ShowDrivingScreen();
};
