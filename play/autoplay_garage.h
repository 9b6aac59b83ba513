#pragma once

#include "host/engine.h"

namespace content {

// The garage on a fresh preference store holding 200000 coins: browses right to car 1, buys
// it, browses away and back to see it owned, presses the drive button and enters the open
// world. Exit status 0 only if "car2" holds 1, "save" holds 80000 and the open world runs.
int RunGarageAutoplay(host::Engine& engine);

}  // namespace content
