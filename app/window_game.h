#pragma once

#include "options.h"

namespace app {

// The game in a window: the garage first, the player's saved data, Bullet physics, sound and
// the window's devices, paced at the target frame rate. Returns 0 when the window is closed,
// 2 when no window can be opened (one line says why and names the headless runs).
int PlayInWindow(const Options& options);

}  // namespace app
