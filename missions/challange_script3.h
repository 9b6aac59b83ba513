#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission4.h"

// A gate of the airport course.
class challange_script3 : public CountingGate<challange_script3> {
 public:
  using Mission = start_mission4;
  static constexpr bool kLogsClear = true;
  static constexpr bool kLogsLastFlag = false;
};
