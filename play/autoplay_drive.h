#pragma once

#include "host/engine.h"

namespace content {

// A car on four wheel colliders driven through the five on-screen driving buttons: it
// accelerates, steers left and right, brakes to rest, reverses and pulls the hand brake, and
// logs each second what the wheels are given. Exit status 0 only if the wheels got what each
// held button asks for.
int RunDriveAutoplay(host::Engine& engine);

}  // namespace content
