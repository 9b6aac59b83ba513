#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission.h"

// A gate of the waterfront course.
class challange_script : public CountingGate<challange_script> {
 public:
  using Mission = start_mission;
  static constexpr bool kLogsClear = false;
  static constexpr bool kLogsLastFlag = false;
};
