#pragma once

#include <string>

#include "frontend/ad_manager.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/format.h"
#include "shared/state.h"

// What every mission controller has: its clock and flags (each controller class its own),
// the mission screen's objects, entry at the marker, completion at the next trigger once the
// finish is armed, and the per-frame clock. `Self` is the controller class; it supplies
// kMarkerName, kCounterText, kStartPoint, kStartAngles and the show/hide tables (Entry,
// Start, Completion, GameOver).
template <class Self>
class MissionRun : public host::Behaviour {
 public:
  host::ObjectRef mission1{"mission1"};
  host::ObjectRef car1{"car1"};
  host::ObjectRef tacho{"tacho"};
  host::ObjectRef pause_menue{"pause_menue"};
  host::ObjectRef camera_etc{"camera_etc"};
  host::ObjectRef cylinder1{"cylinder1"};
  host::ObjectRef count_down{"count_down"};
  host::ObjectRef back{"back"};
  host::ObjectRef grid{"grid"};
  host::ObjectRef grid_w{"grid_w"};
  host::ObjectRef grid_w1{"grid_w1"};
  host::ObjectRef grid_w2{"grid_w2"};
  host::ObjectRef Complete{"Complete"};
  host::ObjectRef speedometer{"speedometer"};
  host::ObjectRef Game_over{"Game_over"};
  host::ObjectRef cylinder_invissble{"cylinder_invissble"};
  host::ObjectRef cylinder_invissble1{"cylinder_invissble1"};
  host::ObjectRef cylinder_invissble2{"cylinder_invissble2"};
  host::ObjectRef cylinder_invissble3{"cylinder_invissble3"};
  host::ObjectRef cylinder1_true{"cylinder1_true"};
  host::ObjectRef car_auto{"car_auto"};
  host::ObjectRef text_anzahl{"text_anzahl"};
  host::Ref<host::Text> text_anzahl1{"text_anzahl1"};
  host::Ref<host::Text> text_timer{"text_timer"};

  // Request to clear this mission's checkpoint course (a gate consumes it).
  static inline host::Static<bool> auf{false};
  // The countdown runs.
  static inline host::Static<bool> time_bool{false};
  // The clock, in seconds.
  static inline host::Static<float> timer1{20.0f};
  // The finish is armed: the next trigger the car enters completes the mission.
  static inline host::Static<bool> true_false{false};

  // Mission entry when the car hits this mission's marker (exact, case-sensitive name).
  void onCollision(const host::Contact& contact) override {
    if (contact.other.name() == Self::kMarkerName) self().Entry();
  }

  // Completion at the car's next trigger entry once the finish is armed.
  void onTriggerEntry(const host::Contact&) override {
    if (true_false) self().Completion();
  }

  void onFrame() override {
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
  void start_challaenge() { self().Start(); }
  // The clock ran out.
  void time_out() { self().GameOver(); }

 protected:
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
  // Hooks a controller may leave as they are.
  void CountUpStep() {}
  void StopClocks() { time_bool = false; }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};
