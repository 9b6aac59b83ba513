/*
 * Sets the steer-right override each frame: 50 while held, 0 once released.
 */
#include "vehicle/touch_button1.h"

#include "vehicle/wheel_drive.h"

void TouchButton1::WhileHeld() {
  engine().log().Debug("hallohallo1");
  hallo3 = 50.0f;
  WheelDrive::bool4 = true;
}

void TouchButton1::WhileReleased() {
  hallo3 = 0.0f;
  WheelDrive::bool4 = false;
}
