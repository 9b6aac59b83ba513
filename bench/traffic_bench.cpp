// The cost of a headless frame of the open world with its traffic and pedestrians, on Bullet,
// by the number of traffic cars (0: the traffic switched off), with 30 pedestrians walking.
// After the runs it prints the 40-car frame and how many times that the 100-car frame costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fastest_runs.h"
#include "game_for_bench.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/traffic/pedestrians.h"
#include "host/traffic/traffic.h"
#include "host/ui.h"
#include "traffic/traffic_system_on_off.h"

namespace {

void BM_FrameOfOpenWorldWithTraffic(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kNone,
                                  app::GameBackends::Physics::kBullet);
  if (!game) return;
  host::Engine& engine = game->engine();
  const int cars = static_cast<int>(state.range(0));
  traffic_system_on_off::traffic_system_bool = cars == 0;
  engine.LoadScene(4);
  if (auto* traffic = engine.FindFirst<host::traffic::TrafficSystem>()) traffic->carCount = cars;
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  // In the city, where the traffic is thickest; the player's car stands at the city start.
  for (const char* path : {"Canvas/DrivingScreen/Controls/MapToggle", "Canvas/MapPanel/city",
                           "Canvas/DrivingScreen/Controls/MapToggle"})
    engine.FindByPath(path)->Get<host::Button>()->Click();
  for (int i = 0; i < 60 * 20; ++i) engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  auto* traffic = engine.FindFirst<host::traffic::TrafficSystem>();
  auto* walkers = engine.FindFirst<host::traffic::PedestrianSystem>();
  state.counters["cars"] = traffic ? static_cast<double>(traffic->cars().size()) : 0;
  state.counters["pedestrians"] = walkers ? static_cast<double>(walkers->walkers().size()) : 0;
  // The scene's colliders and bodies, of which a step redoes only what changed.
  state.counters["colliders"] = static_cast<double>(engine.physics().colliders().size());
  state.counters["bodies"] = static_cast<double>(engine.physics().bodies().size());
  host::ResetProcessState();
}
BENCHMARK(BM_FrameOfOpenWorldWithTraffic)
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::FastestRuns reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // How the frame grows with the traffic: at most linearly means 100 cars cost at most 2.5
  // times 40.
  const double* forty = reporter.Of("BM_FrameOfOpenWorldWithTraffic/40");
  const double* hundred = reporter.Of("BM_FrameOfOpenWorldWithTraffic/100");
  if (forty != nullptr)
    std::printf("\n40 cars and 30 pedestrians: %.3f ms a frame\n", *forty / 1000);
  if (forty != nullptr && hundred != nullptr)
    std::printf("100 cars: %.3f ms a frame, %.2f times the 40-car frame\n", *hundred / 1000,
                *hundred / *forty);
  return 0;
}
