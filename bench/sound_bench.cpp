// What hearing the game costs: a headless frame of the open world in the city with its 40
// traffic cars, silent and mixed into a wave file (OpenAL Soft's loopback device rendering the
// frame's 1/60 s, the master limiter, the write).
#include <benchmark/benchmark.h>

#include <memory>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/temporary_folder.h"
#include "host/traffic/traffic.h"
#include "host/ui.h"
#include "traffic/traffic_system_on_off.h"

namespace {

void BM_FrameOfOpenWorldHeard(benchmark::State& state) {
  host::ResetProcessState();
  host::TemporaryFolder folder("drive-sound-bench");
  app::GameBackends backends;
  backends.physics = app::GameBackends::Physics::kBullet;
  backends.printLog = false;
  if (state.range(0) == 1) backends.RecordSoundTo((folder.path() / "city.wav").string());
  std::string error;
  auto game = app::Game::Assemble(backends, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  host::Engine& engine = game->engine();
  traffic_system_on_off::traffic_system_bool = false;
  engine.LoadScene(4);
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  for (const char* path : {"Canvas/DrivingScreen/Controls/MapToggle", "Canvas/MapPanel/city",
                           "Canvas/DrivingScreen/Controls/MapToggle"})
    engine.FindByPath(path)->Get<host::Button>()->Click();
  for (int i = 0; i < 60 * 10; ++i) engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  int playing = 0;
  for (const host::AudioSource* s : engine.audio().sources()) playing += s->playing() ? 1 : 0;
  state.counters["sources playing"] = playing;
  state.SetLabel(state.range(0) == 1 ? "mixed into a wave" : "silent");
  game.reset();
  host::ResetProcessState();
}
BENCHMARK(BM_FrameOfOpenWorldHeard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
