// How long the player waits for a scene: from the load to its first drawn frame, off-screen
// through EGL at 1280 x 720, as the game assembles it. "cold" is the first load of the scene in
// a fresh game (meshes uploaded, static geometry merged, letters rasterised); "warm" loads it
// again in the same game, as a player coming back from the garage does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/render/renderer.h"
#include "shared/state.h"

namespace {

constexpr int kGarage = 0;

// Seconds from the load of `scene` to the end of its first frame, finished on the GPU.
double LoadToFirstFrame(host::Engine& engine, int scene) {
  const auto start = std::chrono::steady_clock::now();
  engine.LoadScene(scene);
  engine.Step(1.0f / 60);
  engine.Get<host::Renderer>().Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneLoad(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const bool traffic = state.range(1) != 0;
  const bool warm = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::ResetProcessState();
    auto game = bench::AssembleGame(state, app::GameBackends::Display::kOffscreen,
                                    app::GameBackends::Physics::kBullet);
    if (!game) return;
    host::Engine& engine = game->engine();
    engine.Get<host::Renderer>().screen.SetResolution(1280, 720, false);
    // The garage's TRAFFIC button leaves the traffic on; its DRIVE button switches it off.
    shared::traffic_system_on_off::traffic_system_bool = !traffic;
    LoadToFirstFrame(engine, kGarage);
    if (warm) {
      LoadToFirstFrame(engine, scene);
      LoadToFirstFrame(engine, kGarage);
      shared::traffic_system_on_off::traffic_system_bool = !traffic;
    }
    state.ResumeTiming();
    state.SetIterationTime(LoadToFirstFrame(engine, scene));
    state.PauseTiming();
    game.reset();
    host::ResetProcessState();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad)
    ->ArgNames({"scene", "traffic", "warm"})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 0})
    ->Args({3, 0, 0})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({4, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
