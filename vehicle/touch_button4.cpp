/*
 * While held, sets a hand-brake torque of 50000 and its flag for WheelDrive; release clears both
 * and hides the objects.
 */
#include "vehicle/touch_button4.h"

#include "vehicle/touch_button3.h"
#include "vehicle/wheel_drive.h"

void TouchButton4::WhileHeld() {
  hallo4 = 50000.0f;
  if (!TouchButton3::is_down) {
    GO->SetActiveFlag(true);
    GO1->SetActiveFlag(true);
  }
  WheelDrive::bool5 = true;
}

void TouchButton4::WhileReleased() {
  hallo4 = 0.0f;
  GO->SetActiveFlag(false);
  GO1->SetActiveFlag(false);
  WheelDrive::bool5 = false;
}
