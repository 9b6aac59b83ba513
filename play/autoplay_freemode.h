#pragma once

#include "host/engine.h"

namespace content {

// The harbour free mode on real physics, entered from the garage: walk to a car, get in, start
// it, drive past 30 km/h, slide on the hand brake, reverse, stop, get out and reload the scene.
// Exit status 0 only if every step showed its effect.
int RunFreeModeAutoplay(host::Engine& engine);

}  // namespace content
