#pragma once

#include "host/engine.h"

class CarControllerPlayer;
namespace shared {
class GhostCar;
}

// The drag race's stopwatch: runs from the end of the countdown (the controller enabled) to the
// flag, and keeps the best time of the drag strip when the car reaches the flag.
class DragRaceClock : public host::Behaviour {
 public:
  SCENE_REF(CarControllerPlayer, controller);
  // The best run's ghost in the next lane; may be left empty.
  SCENE_REF(shared::GhostCar, ghost);
  // Seconds raced so far.
  double seconds = 0;
  // The flag was reached and the time kept; nothing more is counted in this race.
  bool kept = false;
  bool started = false;

  void onFrame() override;
};
