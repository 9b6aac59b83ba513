#pragma once

#include "host/engine.h"
#include "host/ui.h"

class CarControllerPlayer;

// Holds the race controller for the start countdown, then lets it go.
class Countdown : public host::Behaviour {
 public:
  host::Ref<CarControllerPlayer> carController{"carController"};
  host::Ref<host::Text> countdownText{"countdownText"};
  int count = 3;
  float time = 4;  // seconds

  void onStart() override;
  void onFrame() override;
};
