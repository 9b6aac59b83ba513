#pragma once

#include "host/engine.h"

// A car's front lights start switched off.
class frontlights : public host::Behaviour {
 public:
  void onStart() override { object().SetActiveFlag(false); }
};
