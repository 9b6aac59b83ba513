#pragma once

#include "missions/checkpoint_gate.h"
#include "missions/start_mission1.h"

// A gate of the mountain course; it logs every frame whether it is the last one.
class challange_script1 : public CountingGate<challange_script1> {
 public:
  using Mission = start_mission1;
  static constexpr bool kLogsClear = true;
  static constexpr bool kLogsLastFlag = true;
};
