/*
 * Takes one attempt at a course through four hooks that MissionRun calls on Self: Entry when the
 * car hits the marker, BeginRun from the start button, then Completion or FailRun. Each hook
 * switches scene objects on or off and resets the static clock and flags, which outlive a single
 * attempt. BeginRun does not set timer1 itself, so it counts down from the 20 seconds that Entry
 * or FailRun left there.
 */
#pragma once

#include "missions/mission_run.h"
#include "shared/state.h"

// The mission of the waterfront, mountain, city and airport: one countdown course, and the
// other maps' screen objects and markers to hide at entry.
template <class Self>
class CountdownMission : public MissionRun<Self> {
  using Base = MissionRun<Self>;

 public:
  SCENE_OBJECT(back1);
  SCENE_OBJECT(back2);
  SCENE_OBJECT(back3);
  SCENE_OBJECT(grid_w3);
  SCENE_OBJECT(cylinder_race_arena);

 private:
  friend Base;
  using Base::kHide;
  using Base::kShow;

  // Entry switches these off for the attempt and FailRun switches them back on. The first four
  // need this-> because they live in a base that depends on Self.
  void SetMarkers(bool on) {
    for (host::ObjectRef* m :
         {&this->cylinder_invissble, &this->cylinder_invissble1, &this->cylinder_invissble2,
          &this->cylinder_invissble3, &cylinder_race_arena})
      (*m)->SetActiveFlag(on);
  }

  void Entry() {
    Base::Show(this->cylinder1);
    AdManager::GameOverOnInstance();
    Base::auf = true;  // clears what an earlier attempt left of the course
    shared::traffic_system_on_off::traffic_system_bool = true;
    this->Apply({{&Self::mission1, kShow},
                 {&Self::car1, kHide},
                 {&Self::tacho, kHide},
                 {&Self::pause_menue, kHide},
                 {&Self::camera_etc, kHide},
                 {&Self::cylinder1, kShow},
                 {&Self::back, kShow},
                 {&Self::back1, kHide},
                 {&Self::back2, kHide},
                 {&Self::back3, kHide},
                 {&Self::grid, kShow},
                 {&Self::grid_w, kShow},
                 {&Self::grid_w1, kHide},
                 {&Self::grid_w2, kHide},
                 {&Self::grid_w3, kHide}});
    SetMarkers(false);
    this->SetListenerVolume(0);
    // Disarms the finish, so a trigger touched before it is armed again cannot complete the
    // mission.
    Base::true_false = false;
    Base::timer1 = 20.0f;
  }

  void BeginRun() {
    Base::Show(this->text_anzahl);
    this->text_anzahl1->text = Self::kCounterText;
    this->Apply({{&Self::cylinder1_true, kShow},
                 {&Self::mission1, kHide},
                 {&Self::car1, kShow},
                 {&Self::tacho, kShow},
                 {&Self::pause_menue, kShow},
                 {&Self::camera_etc, kShow},
                 {&Self::count_down, kShow}});
    Base::time_bool = true;
    // Zeroed here so the ghost's first Step gets one frame's time, not the previous run's total.
    Base::run_seconds = 0.0;
    this->BeginGhost(Self::kBestTime);
    this->SetListenerVolume(1);
    this->PlaceCar();
    // Resolved at compile time from the map's constant, so a map that sets it to false gets none
    // of these writes.
    if constexpr (Self::kClearsTouchButtons) {
      shared::TouchButton2::hallo1 = 0.0f;
      shared::TouchButton::hallo = 0.0f;
      shared::TouchButton1::hallo3 = 0.0f;
      shared::TouchButton4::hallo4 = 0.0f;
      shared::TouchButton3::hallo2 = 0.0f;
    }
  }

  // The end screens share their rows; only the panel differs.
  void EndScreen(host::ObjectRef Self::*panel) {
    this->Apply({{&Self::mission1, kShow},
                 {&Self::car1, kHide},
                 {&Self::pause_menue, kHide},
                 {&Self::camera_etc, kHide},
                 {&Self::count_down, kHide},
                 {&Self::cylinder1, kHide},
                 {&Self::text_anzahl, kHide},
                 {&Self::back, kShow},
                 {&Self::grid, kHide},
                 {&Self::grid_w, kHide},
                 {panel, kShow},
                 {&Self::speedometer, kHide}});
  }

  void Completion() {
    this->KeepRunTime(Self::kBestTime);
    EndScreen(&Self::Complete);
    // Left armed, the car's next trigger would run Completion again and record the same run twice.
    Base::true_false = false;
    this->SetListenerVolume(0);
  }

  void FailRun() {
    this->StopGhost();
    AdManager::GameOverOnInstance();
    Base::Hide(this->text_anzahl);
    // onFrame counts down while this is set, so leaving it on would fail the mission again 20
    // seconds later.
    Base::time_bool = false;
    SetMarkers(true);
    Base::Hide(this->cylinder1);
    Base::timer1 = 20.0f;
    EndScreen(&Self::Game_over);
    this->SetListenerVolume(0);
    Base::LetTrafficReturn();
  }
};
