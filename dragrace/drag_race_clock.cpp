#include "dragrace/drag_race_clock.h"

#include "dragrace/car_controller_player.h"
#include "shared/best_time.h"

void DragRaceClock::onFrame() {
  if (kept) return;
  if (controller->isFinished) {
    kept = true;
    shared::CompleteTimedRun(engine(), shared::kBestDrag, seconds, controller->object());
    return;
  }
  if (controller->enabled()) seconds += engine().time().frameTime;
}
