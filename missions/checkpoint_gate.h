#pragma once

#include <string>

#include "frontend/ad_manager.h"
#include "host/engine.h"
#include "host/ui.h"
#include "shared/state.h"

// A checkpoint gate of a mission's course. Passing it hides it and shows the next; the last
// gate arms the finish, stops the clock, pays the bonus and asks to clear the course. Every
// active gate watches for that clearing request. `Self` supplies:
//   using Mission = <the mission controller class>;
//   static bool& Clock();               // the clock the last gate stops
//   static constexpr bool kLogsClear;   // "ook" when a clearing request is consumed
//   static constexpr bool kLogsLastFlag;// per-frame "True/False true global" line
//   void Count();                       // counter label and +5 s (or nothing)
template <class Self>
class CheckpointGate : public host::Behaviour {
 public:
  SCENE_OBJECT(cylinder);              // shown when this gate is passed
  SCENE_OBJECT(erste);                 // shown when this gate clears the course and true_false
  bool true_false_not_global = false;  // the last gate of its course
  bool true_false = false;             // show erste when clearing the course

  host::AudioClip passSound;  // heard as the gate is passed
  // Whatever enters the gate passes it.
  void onTriggerEntry(const host::Contact&) override {
    object().SetActiveFlag(false);  // an inactive gate gets no further entries: it counts once
    if (passSound.samples)
      engine().audio().PlayInterfaceSound(passSound, 0.8f, engine().time().frameCount);
    cylinder->SetActiveFlag(true);
    self().Count();
    if (true_false_not_global) {
      using Mission = typename Self::Mission;
      AdManager::GameOverOnInstance();
      Mission::true_false = true;
      Self::Clock() = false;
      Mission::auf = true;
      shared::coin_gameobject::challange1 = true;
    }
  }

  void onFrame() override {
    if constexpr (Self::kLogsLastFlag)
      engine().log().Debug(std::string(true_false_not_global ? "True" : "False") + " true global");
    using Mission = typename Self::Mission;
    if (!Mission::auf) return;
    // Only the first active gate to see the request consumes it.
    object().SetActiveFlag(false);
    Mission::auf = false;
    if constexpr (Self::kLogsClear) engine().log().Info("ook");
    if (true_false) erste->SetActiveFlag(true);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A gate of a countdown course: shows "passed/total" on the mission's counter and adds
// 5 seconds to its clock, also at the last gate and while the clock is not running.
template <class Self>
class CountingGate : public CheckpointGate<Self> {
 public:
  SCENE_REF(host::Text, anzahl_cylinder);
  int cylinder_num = 0;      // number of this gate in its course
  int cylinder_endzahl = 0;  // gates in the course

  static constexpr float kSecondsPerGate = 5.0f;

  void Count() {
    anzahl_cylinder->text = std::to_string(cylinder_num) + "/" + std::to_string(cylinder_endzahl);
    Self::Mission::timer1 += kSecondsPerGate;
  }
  static bool& Clock() { return Self::Mission::time_bool; }
};
