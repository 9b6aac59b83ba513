#pragma once

#include "host/engine.h"

namespace content {

// The drag race played through: waits out the countdown, shifts up near the end of each gear,
// fires the nitro once, crosses the flag and brakes to rest. Exit status 0 only if the result
// panel shows "FINISH" and the car is at rest.
int RunDragAutoplay(host::Engine& engine);

}  // namespace content
