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
    Base::Show(this->mission1);
    Base::Hide(this->car1);
    Base::Hide(this->tacho);
    Base::Hide(this->pause_menue);
    Base::Hide(this->camera_etc);
    Base::Show(this->cylinder1);
    Base::Show(this->back);
    Base::Hide(back1);
    Base::Hide(back2);
    Base::Hide(back3);
    Base::Show(this->grid);
    Base::Show(this->grid_w);
    Base::Hide(this->grid_w1);
    Base::Hide(this->grid_w2);
    Base::Hide(grid_w3);
    SetMarkers(false);
    this->SetListenerVolume(0);
    Base::true_false = false;
    Base::timer1 = 20.0f;
  }

  void Start() {
    Base::Show(this->text_anzahl);
    this->text_anzahl1->text = Self::kCounterText;
    Base::Show(this->cylinder1_true);
    Base::Hide(this->mission1);
    Base::Show(this->car1);
    Base::Show(this->tacho);
    Base::Show(this->pause_menue);
    Base::Show(this->camera_etc);
    Base::Show(this->count_down);
    Base::time_bool = true;
    this->SetListenerVolume(1);
    this->PlaceCar();
    if constexpr (Self::kClearsTouchButtons) {
      shared::TouchButton2::hallo1 = 0.0f;
      shared::TouchButton::hallo = 0.0f;
      shared::TouchButton1::hallo3 = 0.0f;
      shared::TouchButton4::hallo4 = 0.0f;
      shared::TouchButton3::hallo2 = 0.0f;
    }
  }

  // The end screens share their rows; only the panel differs.
  void EndScreen(host::ObjectRef& panel) {
    Base::Show(this->mission1);
    Base::Hide(this->car1);
    Base::Hide(this->pause_menue);
    Base::Hide(this->camera_etc);
    Base::Hide(this->count_down);
    Base::Hide(this->cylinder1);
    Base::Hide(this->text_anzahl);
    Base::Show(this->back);
    Base::Hide(this->grid);
    Base::Hide(this->grid_w);
    Base::Show(panel);
    Base::Hide(this->speedometer);
  }

  void Completion() {
    EndScreen(this->Complete);
    Base::true_false = false;
    this->SetListenerVolume(0);
  }

  void GameOver() {
    AdManager::GameOverOnInstance();
    Base::Hide(this->text_anzahl);
    Base::time_bool = false;
    SetMarkers(true);
    Base::Hide(this->cylinder1);
    Base::timer1 = 20.0f;
    EndScreen(this->Game_over);
    this->SetListenerVolume(0);
    Base::LetTrafficReturn();
  }
};
