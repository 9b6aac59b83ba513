#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// Activates the chosen car in the open world.
class CarSwitcher : public host::Behaviour {
 public:
  // Which car to activate when the open world starts (the car index chosen in the shop).
  static inline host::Static<int> car_richtig_anzahl{0};
};
