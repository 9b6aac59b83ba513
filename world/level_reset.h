#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// The reset button: lifts the car by 2 units in place; the wheel drive then straightens its roll.
class LevelReset : public host::Behaviour, public shared::LevelReset {
 public:
  SCENE_OBJECT(car);

  // Bound to the button it sits on.
  void Reset();
};
