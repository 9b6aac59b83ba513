#include "missions/start_mission3.h"

void start_mission3::Entry() {
  Show(cylinder1);
  AdManager::GameOverOnInstance();
  auf = true;
  shared::traffic_system_on_off::traffic_system_bool = true;
  Show(mission1);
  Hide(car1);
  Hide(tacho);
  Hide(pause_menue);
  Hide(camera_etc);
  Show(grid);
  Show(grid_w);
  Show(grid_w1);
  Show(grid_w2);
  SetListenerVolume(0);
  timer1 = 20.0f;
  Hide(cylinder_invissble4);
  true_false = false;
}

void start_mission3::ShowDrivingScreen() {
  Hide(mission1);
  Show(car1);
  Show(tacho);
  Show(pause_menue);
  Show(camera_etc);
  Show(count_down);
  SetListenerVolume(1);
  PlaceCar();
}

void start_mission3::Start() {
  Show(text_anzahl);
  text_anzahl1->text = kCounterText;
  timer1 = 20.0f;
  time_bool = true;
  Show(cylinder1);
  Hide(cylinder2);
  Show(cylinder1_true);
  Hide(cylinder2_true);
  ShowDrivingScreen();
}

void start_mission3::StartCountUp() {
  timer1 = 0.0f;
  time_bool1 = true;
  Hide(cylinder1);
  Show(cylinder2);
  Hide(cylinder1_true);
  Show(cylinder2_true);
  ShowDrivingScreen();
}

void start_mission3::CountUpStep() {
  if (!time_bool1) return;
  timer1 += engine().time().frameTime;
  text_timer->text = shared::WholeNumberText(timer1) + " < 120";
  if (timer1 >= kCountUpLimit) time_out();
}

void start_mission3::StopClocks() {
  time_bool = false;
  time_bool1 = false;
}

void start_mission3::Completion() {
  Hide(cylinder1);
  Show(mission1);
  Hide(car1);
  Hide(count_down);
  Hide(pause_menue);
  Hide(camera_etc);
  Hide(text_anzahl);
  Show(back);
  Hide(grid);
  Hide(grid_w);
  Hide(grid_w1);
  Show(grid_w2);
  Show(Complete);
  Hide(speedometer);
  SetListenerVolume(0);
  true_false = false;
}

void start_mission3::GameOver() {
  AdManager::GameOverOnInstance();
  time_bool = false;
  time_bool1 = false;
  Hide(text_anzahl);
  Show(cylinder_invissble4);
  Hide(cylinder1);
  Hide(cylinder2);
  Show(mission1);
  Hide(car1);
  Hide(count_down);
  Hide(pause_menue);
  Hide(camera_etc);
  Hide(cylinder1_true);
  Hide(cylinder2_true);
  Show(back);
  Hide(grid);
  Hide(grid_w);
  Hide(grid_w1);
  Show(grid_w2);
  Show(Game_over);
  Hide(speedometer);
  SetListenerVolume(0);
  LetTrafficReturn();
}
