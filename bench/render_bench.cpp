// One frame of each scene drawn off-screen through EGL (on this machine: Mesa's llvmpipe), at
// 1280 x 720 and 3840 x 2400: the time of a whole frame (host, culling, drawing, finished on
// the GPU), with the draw calls and triangles it made.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "shared/state.h"

namespace {

void BM_SceneFrame(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kOffscreen,
                                  app::GameBackends::Physics::kKinematic);
  if (!game) return;
  host::Engine& engine = game->engine();
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                false);
  // The open world with its traffic and people, or without (as during a mission).
  shared::traffic_system_on_off::traffic_system_bool = state.range(3) == 0;
  engine.LoadScene(static_cast<int>(state.range(0)));
  // The first frames upload meshes and merge static geometry; the open world's start-up turn
  // (its intro camera draws over the chase camera) is over after a few seconds.
  engine.Step(1.0f / 60);
  // With the sun's shadows or without, to see what they cost.
  renderer.settings.shadows = state.range(4) != 0;
  for (int i = 0; i < 400; ++i) engine.Step(1.0f / 60);
  renderer.Finish();
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    renderer.Finish();
  }
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  host::ResetProcessState();
}
BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "w", "h", "traffic", "shadows"})
    ->Args({0, 1280, 720, 0, 1})
    ->Args({1, 1280, 720, 0, 1})
    ->Args({4, 1280, 720, 0, 1})
    ->Args({4, 1280, 720, 1, 1})
    ->Args({4, 1280, 720, 0, 0})
    ->Args({4, 1280, 720, 1, 0})
    ->Args({0, 3840, 2400, 0, 1})
    ->Args({1, 3840, 2400, 0, 1})
    ->Args({4, 3840, 2400, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor under every scene: a frame of one camera that clears the screen and draws nothing
// (the host's frame, the backend's passes, finishing on the GPU). Scenes compare as ratios to it,
// which a busy machine moves less than the times themselves.
void BM_EmptyFrame(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kOffscreen,
                                  app::GameBackends::Physics::kKinematic);
  if (!game) return;
  host::Engine& engine = game->engine();  // no scene loaded: only the camera below
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                false);
  engine.CreateObject("Camera").Add<host::Camera>().clearMode = host::ClearMode::kColour;
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  renderer.Finish();
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    renderer.Finish();
  }
  host::ResetProcessState();
}
BENCHMARK(BM_EmptyFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({3840, 2400})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
