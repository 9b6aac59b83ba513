#pragma once

#include "host/engine.h"

namespace content {

// drive --autoplay pause: the pause menu of the open world, page by page, and back to the garage.
int RunPauseAutoplay(host::Engine& engine);

}  // namespace content
