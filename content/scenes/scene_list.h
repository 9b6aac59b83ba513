#pragma once

#include <span>

#include "content/scenes/scene_numbers.h"
#include "host/engine.h"

namespace content {

// One scene of the game: its number, its name (as the log and the beauty shots' folders
// give it) and its builder.
struct SceneOfTheGame {
  int number;
  const char* name;
  void (*build)(host::Engine&);
};

// Every scene of the game, by number.
std::span<const SceneOfTheGame> Scenes();

// Registers every scene of the game with its builder.
void RegisterScenes(host::Engine& engine);

}  // namespace content
