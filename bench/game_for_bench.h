#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game.h"

namespace bench {

// The game as every run assembles it, quiet, on a temporary store; nullptr (the benchmark
// skipped with the reason) where a backend cannot start.
inline std::unique_ptr<app::Game> AssembleGame(benchmark::State& state,
                                               app::GameBackends::Display display,
                                               app::GameBackends::Physics physics) {
  app::GameBackends backends;
  backends.display = display;
  backends.physics = physics;
  backends.printLog = false;
  std::string error;
  auto game = app::Game::Assemble(backends, error);
  if (!game) state.SkipWithError(error.c_str());
  return game;
}

}  // namespace bench
