/*
 * Raises the car, then sets the flag that WheelDrive::onFrame consumes.
 */
#include "world/level_reset.h"

void LevelReset::Reset() {
  const host::Vec3 p = car->position();
  car->SetPosition({p.x, p.y + 2, p.z});
  level_reset_bool = true;
}
