#pragma once

#include <algorithm>

#include "host/engine.h"
#include "host/pointer.h"

// What the on-screen driving buttons share: the pointer state and the analogue ramp. Each
// button class derives as `class TouchButtonN : public HoldButton<TouchButtonN>` and gives
// WhileHeld() and WhileReleased(), which run every frame between the ramp step and the clamp;
// it may also give BeforeRamp() and AfterClamp() (make this base a friend for private ones).
template <class Self>
class HoldButton : public host::Behaviour {
 public:
  // Analogue press value in [0, 1], ramped over time.
  float buttonInput = 0;
  // Ramp rate per second: 3 goes from 0 to 1 in a third of a second.
  float sensibility = 3;
  // The pointer is down on the button.
  bool pressing = false;

  void onPointerDown(const host::PointerEvent& /*event*/) override { pressing = true; }
  void onPointerUp(const host::PointerEvent& /*event*/) override { pressing = false; }

  void onFrame() override {
    Self& self = static_cast<Self&>(*this);
    self.BeforeRamp();
    const float d = engine().time().frameTime * sensibility;
    buttonInput += pressing ? d : -d;
    if (pressing)
      self.WhileHeld();
    else
      self.WhileReleased();
    buttonInput = std::clamp(buttonInput, 0.0f, 1.0f);
    self.AfterClamp();
  }

 protected:
  void BeforeRamp() {}
  void AfterClamp() {}
};
