/*
 * Sets the steer-left override each frame: -50 while held, 0 once released.
 */
#include "vehicle/touch_button.h"

#include "vehicle/wheel_drive.h"

void TouchButton::WhileHeld() {
  hallo = -50.0f;
  WheelDrive::bool3 = true;
}

void TouchButton::WhileReleased() {
  hallo = 0.0f;
  WheelDrive::bool3 = false;
}
