/*
 * Times one drag run by summing frame times while the controller is enabled, steps the ghost on
 * that same clock, and hands over the total once the controller reports the finish.
 */
#include "dragrace/drag_race_clock.h"

#include "dragrace/car_controller_player.h"
#include "shared/best_time.h"
#include "shared/ghost_car.h"

void DragRaceClock::onFrame() {
  if (kept) return;
  // Tested before the frame time is added, so the frame that sees the finish leaves the total
  // unchanged.
  if (controller->isFinished) {
    kept = true;
    const shared::RunResult r =
        shared::CompleteTimedRun(engine(), shared::kBestDrag, seconds, controller->object());
    if (shared::GhostCar* g = ghost.get()) g->Finish(r.newBest);
    return;
  }
  if (!controller->enabled()) return;
  shared::GhostCar* g = ghost.get();
  if (!started) {
    started = true;
    if (g) g->Begin(shared::kBestTimeKeys[shared::kBestDrag]);
  }
  seconds += engine().time().frameTime;
  if (g) g->Step(seconds, controller->object());
}
