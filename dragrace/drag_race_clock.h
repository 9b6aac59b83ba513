#pragma once

#include "host/engine.h"

class CarControllerPlayer;

// The drag race's stopwatch: runs from the end of the countdown (the controller enabled) to the
// flag, and keeps the best time of the drag strip when the car reaches the flag.
class DragRaceClock : public host::Behaviour {
 public:
  SCENE_REF(CarControllerPlayer, controller);
  // Seconds raced so far.
  double seconds = 0;
  // The flag was reached and the time kept; nothing more is counted in this race.
  bool kept = false;

  void onFrame() override;
};
