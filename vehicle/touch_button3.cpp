#include "vehicle/touch_button3.h"

#include "shared/state.h"
#include "vehicle/drift_camera.h"
#include "vehicle/wheel_drive.h"

void TouchButton3::WhileHeld() {
  hallo2 = -900.0f;
  if (!is_down) {
    GO1->SetActiveFlag(true);
    GO2->SetActiveFlag(true);
  }
  // The rounded speed reads 0 a little before the car is fully at rest.
  if (shared::Speedometer::kmhb1.get() == 0.0 && !is_down) {
    DriftCamera::back_licht_steurung = true;
    GO1->SetActiveFlag(false);
    GO2->SetActiveFlag(false);
    is_down = true;
  }
  WheelDrive::bool2 = true;
}

void TouchButton3::WhileReleased() {
  hallo2 = 0.0f;
  GO1->SetActiveFlag(false);
  GO2->SetActiveFlag(false);
  WheelDrive::bool2 = false;
  engine().log().Debug("WHAT");
}
