#pragma once

#include <initializer_list>
#include <string>

#include "frontend/ad_manager.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/best_time.h"
#include "shared/format.h"
#include "shared/ghost_car.h"
#include "shared/state.h"

// What every mission controller has: its clock and flags (each controller class its own),
// the mission screen's objects, entry at the marker, completion at the next trigger once the
// finish is armed, and the per-frame clock. `Self` is the controller class; it supplies
// kMarkerName, kCounterText, kStartPoint, kStartAngles and what happens at entry, the run's begin,
// completion and failure (Entry, BeginRun, Completion, FailRun).
template <class Self>
class MissionRun : public host::Behaviour {
 public:
  SCENE_OBJECT(mission1);
  SCENE_OBJECT(car1);
  SCENE_OBJECT(tacho);
  SCENE_OBJECT(pause_menue);
  SCENE_OBJECT(camera_etc);
  SCENE_OBJECT(cylinder1);
  SCENE_OBJECT(count_down);
  SCENE_OBJECT(back);
  SCENE_OBJECT(grid);
  SCENE_OBJECT(grid_w);
  SCENE_OBJECT(grid_w1);
  SCENE_OBJECT(grid_w2);
  SCENE_OBJECT(Complete);
  SCENE_OBJECT(speedometer);
  SCENE_OBJECT(Game_over);
  SCENE_OBJECT(cylinder_invissble);
  SCENE_OBJECT(cylinder_invissble1);
  SCENE_OBJECT(cylinder_invissble2);
  SCENE_OBJECT(cylinder_invissble3);
  SCENE_OBJECT(cylinder1_true);
  SCENE_OBJECT(car_auto);
  SCENE_OBJECT(text_anzahl);
  SCENE_REF(host::Text, text_anzahl1);
  SCENE_REF(host::Text, text_timer);

  // Request to clear this mission's checkpoint course (a gate consumes it).
  static inline host::Static<bool> auf{false};
  // The countdown runs.
  static inline host::Static<bool> time_bool{false};
  // The clock, in seconds.
  static inline host::Static<float> timer1{20.0f};
  // The finish is armed: the next trigger the car enters completes the mission.
  static inline host::Static<bool> true_false{false};
  // Seconds the run has taken, from the start to the clock's stop at the last gate.
  static inline host::Static<double> run_seconds{0.0};

  // Mission entry when the car hits this mission's marker (exact, case-sensitive name).
  void onCollision(const host::Contact& contact) override {
    if (contact.other.name() == Self::kMarkerName) self().Entry();
  }

  // Completion at the car's next trigger entry once the finish is armed.
  void onTriggerEntry(const host::Contact&) override {
    if (true_false) self().Completion();
  }

  void onFrame() override {
    if (self().ClockRunning()) {
      run_seconds += engine().time().frameTime;
      if (shared::GhostCar* g = ghost_.get()) g->Step(run_seconds, *car_auto);
    }
    if (time_bool) {
      timer1 -= engine().time().frameTime;
      // The label is written before the test: the time-out frame shows the final value.
      text_timer->text = "Countdown : " + shared::WholeNumberText(timer1);
      if (timer1 <= 0) time_out();
    }
    self().CountUpStep();
    if (shared::PauseMenuController::back_to_garage_bool) {
      self().StopClocks();
      shared::PauseMenuController::back_to_garage_bool = false;
    }
  }

  // Bound to the start button of the mission screen.
  void start_challaenge() { self().BeginRun(); }
  // The clock ran out.
  void time_out() { self().FailRun(); }

 protected:
  // One row of a screen change: an object of the mission screen shown or hidden.
  struct Row {
    host::ObjectRef Self::*object;
    bool shown;
  };
  static constexpr bool kShow = true;
  static constexpr bool kHide = false;
  // Shows and hides the rows' objects in the table's order.
  void Apply(std::initializer_list<Row> rows) {
    for (const Row& row : rows) (self().*row.object)->SetActiveFlag(row.shown);
  }
  static void Show(host::ObjectRef& o) { o->SetActiveFlag(true); }
  static void Hide(host::ObjectRef& o) { o->SetActiveFlag(false); }
  void SetListenerVolume(float v) { engine().audio().SetListenerVolume(v); }
  // Puts the car at the map's start: position first, then the angles as they stand.
  void PlaceCar() {
    car_auto->SetPosition(Self::kStartPoint);
    car_auto->SetEulerAngles(Self::kStartAngles);
  }
  // Traffic may come back after a failed mission, in the mode with traffic.
  static void LetTrafficReturn() {
    if (shared::traffic_mode_system::traffic_system_bool)
      shared::traffic_system_on_off::traffic_system_bool = false;
  }
  // A completed run keeps its time against the best under the mission's key.
  void KeepRunTime(int which) {
    const shared::RunResult r = shared::CompleteTimedRun(engine(), which, run_seconds, *car_auto);
    if (shared::GhostCar* g = ghost_.get()) g->Finish(r.newBest);
  }
  // The run of best time `which` begins: the ghost of its best drives, where the scene has one.
  void BeginGhost(int which) {
    ghost_ = engine().template FindFirst<shared::GhostCar>();
    if (shared::GhostCar* g = ghost_.get()) g->Begin(shared::kBestTimeKeys[which]);
  }
  void StopGhost() {
    if (shared::GhostCar* g = ghost_.get()) g->Stop();
  }
  // Hooks a controller may leave as they are.
  bool ClockRunning() const { return time_bool; }
  void CountUpStep() {}
  void StopClocks() {
    time_bool = false;
    StopGhost();
  }

 private:
  host::Ref<shared::GhostCar> ghost_;
  Self& self() { return static_cast<Self&>(*this); }
};
