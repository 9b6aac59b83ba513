/*
 * HoldButton calls the private hooks through its cast to this class, hence the friend declaration.
 */
#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"
#include "vehicle/hold_button.h"

// On-screen button: steer right.
class TouchButton1 : public HoldButton<TouchButton1>, public shared::TouchButton1 {
 public:
 private:
  friend class HoldButton<TouchButton1>;
  void WhileHeld();
  void WhileReleased();
};
