#include "vehicle/touch_button4.h"

#include "vehicle/touch_button3.h"
#include "vehicle/wheel_drive.h"

void TouchButton4::WhileHeld() {
  hallo4 = 50000.0f;
  if (!TouchButton3::is_down) {
    GO->SetActive(true);
    GO1->SetActive(true);
  }
  WheelDrive::bool5 = true;
}

void TouchButton4::WhileReleased() {
  hallo4 = 0.0f;
  GO->SetActive(false);
  GO1->SetActive(false);
  WheelDrive::bool5 = false;
}
