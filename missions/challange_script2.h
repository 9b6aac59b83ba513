#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission2.h"

// A gate of the city course.
class challange_script2 : public CountingGate<challange_script2> {
 public:
  using Mission = start_mission2;
  static constexpr bool kLogsClear = true;
  static constexpr bool kLogsLastFlag = false;
};
