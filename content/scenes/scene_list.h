#pragma once

#include "content/scenes/scene_numbers.h"
#include "host/engine.h"

namespace content {

// Registers every scene of the game with its builder.
void RegisterScenes(host::Engine& engine);

}  // namespace content
