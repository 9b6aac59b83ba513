#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission3.h"

// A gate of the race arena's count-up course: no counter, no extra seconds; its last gate
// stops the count-up clock. It shares the race arena's clearing request with the countdown
// course.
class challange_script5 : public CheckpointGate<challange_script5> {
 public:
  using Mission = start_mission3;
  static constexpr bool kLogsClear = true;
  static constexpr bool kLogsLastFlag = false;

  void Count() {}
  static bool& Clock() { return Mission::time_bool1; }
};
