/*
 * Plugs two private hooks into HoldButton's frame step; the friend line lets the base call them.
 */
#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"
#include "vehicle/hold_button.h"

// On-screen button: steer left.
class TouchButton : public HoldButton<TouchButton>, public shared::TouchButton {
 public:
 private:
  friend class HoldButton<TouchButton>;
  void WhileHeld();
  void WhileReleased();
};
