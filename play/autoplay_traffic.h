#pragma once

#include "host/engine.h"

namespace content {

// The open world's traffic on real physics: the player's car drives the city's streets by
// autopilot for two minutes of game time through the traffic and past the pedestrians. Prints
// the traffic cars and pedestrians alive, collisions and respawns. Exit status 0 only if no
// traffic car left the road or overlapped another, none drove into the player, and the number
// of cars near the player stayed within its bounds.
int RunTrafficAutoplay(host::Engine& engine);

}  // namespace content
