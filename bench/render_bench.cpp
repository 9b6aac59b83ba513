// One frame of each scene drawn off-screen through EGL (on this machine: Mesa's llvmpipe), at
// 1280 x 720 and 3840 x 2400: the time of a whole frame (host, culling, drawing, finished on
// the GPU), with the draw calls and triangles it made; and the same scenes in a window against
// off-screen in one run. Every scene's frame is also given as a ratio to the floor under it,
// an empty frame of the same surface and size, measured in the same game just before: a busy
// machine moves such ratios less than the times themselves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "own_display.h"
#include "shared/state.h"

namespace {

using Display = app::GameBackends::Display;
using Physics = app::GameBackends::Physics;

// Milliseconds of one frame, finished on the GPU.
double FrameMilliseconds(host::Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  engine.Step(1.0f / 60);
  engine.Get<host::Renderer>().Finish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The median frame of `frames` frames.
double MedianFrame(host::Engine& engine, int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) times.push_back(FrameMilliseconds(engine));
  return Median(std::move(times));
}

// The floor: a frame of one camera that clears the screen and draws nothing (the host's frame,
// the backend's passes, presenting it in a window, finishing on the GPU). Call it before a
// scene is loaded: the load takes the camera away.
double EmptyFrame(host::Engine& engine) {
  engine.CreateObject("Camera").Add<host::Camera>().clearMode = host::ClearMode::kColour;
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  engine.Get<host::Renderer>().Finish();
  return MedianFrame(engine, 60);
}

// Loads `scene` (the open world with its traffic and people or without, as during a mission)
// and plays past its start: the first frames upload meshes and merge static geometry, and the
// open world's start-up turn (its intro camera draws over the chase camera) is over after a
// few seconds.
void PlayIn(host::Engine& engine, int scene, bool traffic, bool shadows) {
  shared::traffic_system_on_off::traffic_system_bool = !traffic;
  engine.LoadScene(scene);
  engine.Step(1.0f / 60);
  engine.Get<host::Renderer>().settings.shadows = shadows;
  for (int i = 0; i < 400; ++i) engine.Step(1.0f / 60);
  engine.Get<host::Renderer>().Finish();
}

void BM_SceneFrame(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, Display::kOffscreen, Physics::kKinematic);
  if (!game) return;
  host::Engine& engine = game->engine();
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                false);
  const double empty = EmptyFrame(engine);
  PlayIn(engine, static_cast<int>(state.range(0)), state.range(3) != 0, state.range(4) != 0);
  std::vector<double> times;
  for (auto _ : state) times.push_back(FrameMilliseconds(engine));
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["empty_ms"] = empty;
  state.counters["x_empty"] = Median(std::move(times)) / empty;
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

void BM_EmptyFrame(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, Display::kOffscreen, Physics::kKinematic);
  if (!game) return;
  host::Engine& engine = game->engine();  // no scene loaded: only the camera
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                false);
  EmptyFrame(engine);
  for (auto _ : state) FrameMilliseconds(engine);
  host::ResetProcessState();
}
BENCHMARK(BM_EmptyFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({3840, 2400})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Frames of a scene as the game plays it (Bullet, the default quality level) at 1280 x 720 on
// one surface, and empty frames before it; false where the surface cannot be made.
bool Play(benchmark::State& state, Display display, int scene, bool traffic, int frames,
          std::vector<double>& times, std::vector<double>& empty_times, int& draw_calls) {
  host::ResetProcessState();
  app::GameBackends backends;
  backends.display = display;
  backends.physics = Physics::kBullet;
  backends.printLog = false;
  std::string error;
  auto game = app::Game::Assemble(backends, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return false;
  }
  host::Engine& engine = game->engine();
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(1280, 720, false);
  empty_times.push_back(EmptyFrame(engine));
  // Only the open world has a start-up turn to wait for.
  shared::traffic_system_on_off::traffic_system_bool = !traffic;
  engine.LoadScene(scene);
  for (int i = 0, n = scene == 4 ? 400 : 60; i < n; ++i) engine.Step(1.0f / 60);
  renderer.Finish();
  for (int i = 0; i < frames; ++i) times.push_back(FrameMilliseconds(engine));
  draw_calls = renderer.stats().drawCalls;
  game.reset();
  host::ResetProcessState();
  return true;
}

// A scene in a window under X (a virtual server of the benchmark's own) against the same scene
// off-screen, in one run: off-screen, window, off-screen, window, off-screen, so that a load
// that changes during the run moves both alike. Medians of all the frames of each surface; one
// iteration, whose time is the window's frame.
void BM_WindowAgainstOffscreen(benchmark::State& state) {
  std::string why;
  if (bench::OwnDisplay::Get(why).empty()) {
    state.SkipWithError(("no X display for the window: " + why).c_str());
    return;
  }
  const int scene = static_cast<int>(state.range(0));
  const bool traffic = state.range(1) != 0;
  constexpr int kFrames = 90;
  for (auto _ : state) {
    std::vector<double> window, offscreen, window_empty, offscreen_empty;
    int draw_calls = 0;
    for (int block = 0; block < 5; ++block) {
      const bool in_window = block % 2 == 1;
      if (!Play(state, in_window ? Display::kWindow : Display::kOffscreen, scene, traffic, kFrames,
                in_window ? window : offscreen, in_window ? window_empty : offscreen_empty,
                draw_calls))
        return;
    }
    const double window_ms = Median(window), offscreen_ms = Median(offscreen);
    state.SetIterationTime(window_ms / 1000);
    state.counters["window_ms"] = window_ms;
    state.counters["offscreen_ms"] = offscreen_ms;
    state.counters["window_x"] = window_ms / offscreen_ms;
    state.counters["window_fps"] = 1000 / window_ms;
    state.counters["window_x_empty"] = window_ms / Median(window_empty);
    state.counters["offscreen_x_empty"] = offscreen_ms / Median(offscreen_empty);
    state.counters["empty_window_ms"] = Median(window_empty);
    state.counters["empty_offscreen_ms"] = Median(offscreen_empty);
    state.counters["draw_calls"] = draw_calls;
  }
}
BENCHMARK(BM_WindowAgainstOffscreen)
    ->ArgNames({"scene", "traffic"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
