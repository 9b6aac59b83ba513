#pragma once

#include "host/engine.h"

namespace content {

// The five missions of the open world on real physics, each driven from its marker through
// every gate to its completion panel by an autopilot on the driving buttons, then the race
// arena's count-up challenge. Exit status 0 only if all six completed and every bonus was paid
// and saved.
int RunMissionsAutoplay(host::Engine& engine);

// The open world on real physics: every map button (the car lands and drives 100 m), a drive
// into the sea, the reset button, the respawn key, the side and close camera views, a crate
// that vanishes, distance coins, and the barrier that loads the drag race. Exit status 0 only
// if every step showed its effect.
int RunWorldAutoplay(host::Engine& engine);

}  // namespace content
