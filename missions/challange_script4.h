#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission3.h"

// A gate of the race arena's countdown course.
class challange_script4 : public CountingGate<challange_script4> {
 public:
  using Mission = start_mission3;
  static constexpr bool kLogsClear = true;
  static constexpr bool kLogsLastFlag = false;
};
