#pragma once

#include "host/engine.h"

namespace content {

// Scene indices of the game.
inline constexpr int kGarageScene = 0;
inline constexpr int kDragRaceScene = 1;
inline constexpr int kFreeModeScene = 2;
inline constexpr int kFreeMode1Scene = 3;
inline constexpr int kOpenWorldScene = 4;

// Registers every scene of the game with its builder.
void RegisterScenes(host::Engine& engine);

}  // namespace content
