/*
 * Handles two kinds of run in one arena: a countdown from 20 seconds and a count-up that fails at
 * 120. Both share timer1, run_seconds and the armed finish, while time_bool and time_bool1 say
 * which clock is running. BeginRun and StartCountUp each set up their own clock, ghost and course,
 * then meet in ShowDrivingScreen. Either kind ends in the same Completion or FailRun, and
 * counting_up tells Completion which best time the run belongs to.
 */
#include "missions/start_mission3.h"

void start_mission3::Entry() {
  Show(cylinder1);
  AdManager::GameOverOnInstance();
  auf = true;
  shared::traffic_system_on_off::traffic_system_bool = true;
  Apply({{&start_mission3::mission1, kShow},
         {&start_mission3::car1, kHide},
         {&start_mission3::tacho, kHide},
         {&start_mission3::pause_menue, kHide},
         {&start_mission3::camera_etc, kHide},
         {&start_mission3::grid, kShow},
         {&start_mission3::grid_w, kShow},
         {&start_mission3::grid_w1, kShow},
         {&start_mission3::grid_w2, kShow}});
  SetListenerVolume(0);
  timer1 = 20.0f;
  Hide(cylinder_invissble4);
  true_false = false;
}

// Shared last step of both starts; it places the car after the screen objects have been switched.
void start_mission3::ShowDrivingScreen() {
  Apply({{&start_mission3::mission1, kHide},
         {&start_mission3::car1, kShow},
         {&start_mission3::tacho, kShow},
         {&start_mission3::pause_menue, kShow},
         {&start_mission3::camera_etc, kShow},
         {&start_mission3::count_down, kShow}});
  SetListenerVolume(1);
  PlaceCar();
}

void start_mission3::BeginRun() {
  Show(text_anzahl);
  text_anzahl1->text = kCounterText;
  // Set again although Entry did so, because a count-up run started in between leaves its own
  // value, up to about 120, in timer1.
  timer1 = 20.0f;
  time_bool = true;
  run_seconds = 0.0;
  counting_up = false;
  BeginGhost(4);
  ShowCourse(cylinder1, cylinder1_true);
  ShowDrivingScreen();
}

void start_mission3::StartCountUp() {
  timer1 = 0.0f;
  time_bool1 = true;
  run_seconds = 0.0;
  counting_up = true;
  BeginGhost(shared::kBestTimeTrial);
  ShowCourse(cylinder2, cylinder2_true);
  ShowDrivingScreen();
}

// Compares addresses, so callers must pass the members themselves. StartCountUp passes cylinder2
// and cylinder2_true, which makes the rows false, true, false, true and hides the countdown pair.
void start_mission3::ShowCourse(host::ObjectRef& course, host::ObjectRef& finish) {
  // The countdown course and the count-up course share the arena: one is shown at a time.
  Apply({{&start_mission3::cylinder1, &course == &cylinder1},
         {&start_mission3::cylinder2, &course == &cylinder2},
         {&start_mission3::cylinder1_true, &finish == &cylinder1_true},
         {&start_mission3::cylinder2_true, &finish == &cylinder2_true}});
}

void start_mission3::CountUpStep() {
  // onFrame calls this every frame, so a countdown run has to leave here before timer1 is pushed
  // back up.
  if (!time_bool1) return;
  timer1 += engine().time().frameTime;
  text_timer->text = shared::WholeNumberText(timer1) + " < 120";
  if (timer1 >= kCountUpLimit) time_out();
}

// Replaces the base version, which knows only time_bool; without the second flag a count-up would
// go on after the return to the garage.
void start_mission3::StopClocks() {
  time_bool = false;
  time_bool1 = false;
  StopGhost();
}

void start_mission3::Completion() {
  // Uses counting_up rather than time_bool1, since stopping the clock clears time_bool1 but leaves
  // the kind of run known.
  KeepRunTime(counting_up ? shared::kBestTimeTrial : 4);
  Apply({{&start_mission3::cylinder1, kHide},
         {&start_mission3::mission1, kShow},
         {&start_mission3::car1, kHide},
         {&start_mission3::count_down, kHide},
         {&start_mission3::pause_menue, kHide},
         {&start_mission3::camera_etc, kHide},
         {&start_mission3::text_anzahl, kHide},
         {&start_mission3::back, kShow},
         {&start_mission3::grid, kHide},
         {&start_mission3::grid_w, kHide},
         {&start_mission3::grid_w1, kHide},
         {&start_mission3::grid_w2, kShow},
         {&start_mission3::Complete, kShow},
         {&start_mission3::speedometer, kHide}});
  SetListenerVolume(0);
  true_false = false;
}

void start_mission3::FailRun() {
  StopGhost();
  AdManager::GameOverOnInstance();
  // Both clocks lead here through time_out, so both flags are cleared whichever one ran out.
  time_bool = false;
  time_bool1 = false;
  Apply({{&start_mission3::text_anzahl, kHide},
         {&start_mission3::cylinder_invissble4, kShow},
         {&start_mission3::cylinder1, kHide},
         {&start_mission3::cylinder2, kHide},
         {&start_mission3::mission1, kShow},
         {&start_mission3::car1, kHide},
         {&start_mission3::count_down, kHide},
         {&start_mission3::pause_menue, kHide},
         {&start_mission3::camera_etc, kHide},
         {&start_mission3::cylinder1_true, kHide},
         {&start_mission3::cylinder2_true, kHide},
         {&start_mission3::back, kShow},
         {&start_mission3::grid, kHide},
         {&start_mission3::grid_w, kHide},
         {&start_mission3::grid_w1, kHide},
         {&start_mission3::grid_w2, kShow},
         {&start_mission3::Game_over, kShow},
         {&start_mission3::speedometer, kHide}});
  SetListenerVolume(0);
  LetTrafficReturn();
}
