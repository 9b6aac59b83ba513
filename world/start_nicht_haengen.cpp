/*
 * Spins the car during a countdown, then sets the final heading, swaps the canvases and sets
 * hang_stop, after which only the logging goes on.
 */
#include "world/start_nicht_haengen.h"

#include "shared/format.h"
#include "world/spawn_points.h"

void start_nicht_haengen::onFrame() {
  const float heading = object().eulerAngles().y;
  engine().log().Debug(shared::FloatText(heading));
  if (hang_stop) return;
  timeLeft -= engine().time().frameTime;
  if (timeLeft >= 0) {
    object().SetEulerAngles({0, heading + 60, 0});
    // At 60 frames a second each turn costs about 1.017, so 20 turns use up timeLeft.
    timeLeft -= 1;
    return;
  }
  object().SetEulerAngles({0, world::kWaterfront.angles.y, 0});
  objecten->SetActiveFlag(false);
  canvas_objecten->SetActiveFlag(false);
  for (host::ObjectRef* o :
       {&canvas1_objecten, &canvas2_objecten, &canvas3_objecten, &canvas4_objecten})
    (*o)->SetActiveFlag(true);
  hang_stop = true;
}
