// The cost of a headless frame of the open world with its traffic and pedestrians, on Bullet,
// by the number of traffic cars (0: the traffic switched off), with 30 pedestrians walking.
// After the runs it prints the 40-car frame and how many times that the 100-car frame costs:
// the two games then run in processes of their own, taking turns in batches of frames on the
// same core, and the ratio is the median of the batch pairs', which holds still when the
// machine's speed drifts between runs.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "taking_turns.h"
#include "traffic/traffic_system_on_off.h"

namespace {

// The open world with `cars` traffic cars, in the city after 21 s of driving.
void GoToTheCity(host::Engine& engine, int cars) {
  traffic_system_on_off::traffic_system_bool = cars == 0;
  engine.LoadScene(4);
  if (auto* traffic = engine.FindFirst<host::traffic::TrafficSystem>()) traffic->carCount = cars;
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  // In the city, where the traffic is thickest; the player's car stands at the city start.
  for (const char* path : {"Canvas/DrivingScreen/Controls/MapToggle", "Canvas/MapPanel/city",
                           "Canvas/DrivingScreen/Controls/MapToggle"})
    engine.FindByPath(path)->Get<host::Button>()->Click();
  for (int i = 0; i < 60 * 20; ++i) engine.Step(1.0f / 60);
}

void BM_FrameOfOpenWorldWithTraffic(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kNone,
                                  app::GameBackends::Physics::kBullet);
  if (!game) return;
  host::Engine& engine = game->engine();
  GoToTheCity(engine, static_cast<int>(state.range(0)));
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

// A game of `cars` traffic cars in a child process. Each byte it reads makes it step a batch of
// frames and answer with their processor time; the pipe's end makes it leave.
struct GameProcess {
  explicit GameProcess(int cars, int batch) {
    int orders[2], answers[2];
    if (pipe(orders) != 0 || pipe(answers) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(orders[1]);
      close(answers[0]);
      host::ResetProcessState();
      app::GameBackends backends;
      backends.printLog = false;
      backends.physics = app::GameBackends::Physics::kBullet;
      std::string error;
      auto game = app::Game::Assemble(backends, error);
      double seconds = -1;  // no game
      if (game) GoToTheCity(game->engine(), cars);
      char order;
      while (read(orders[0], &order, 1) == 1) {
        if (game) {
          const double start = bench::ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
          for (int i = 0; i < batch; ++i) game->engine().Step(1.0f / 60);
          seconds = bench::ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        }
        if (write(answers[1], &seconds, sizeof seconds) != sizeof seconds) break;
      }
      _exit(0);
    }
    close(orders[0]);
    close(answers[1]);
    to = orders[1];
    from = answers[0];
  }
  ~GameProcess() {
    if (to >= 0) close(to);
    if (from >= 0) close(from);
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
  // The processor time of one batch, or a negative number where the game did not run.
  double Batch() const {
    char order = 'b';
    double seconds = -1;
    if (pid <= 0 || write(to, &order, 1) != 1 ||
        read(from, &seconds, sizeof seconds) != sizeof seconds)
      return -1;
    return seconds;
  }
  pid_t pid = -1;
  int to = -1, from = -1;
};

// The 100-car frame over the 40-car frame: the median over batch pairs, and the medians of
// the frames, in ms; zeros where a game did not run.
struct Paired {
  double ratio = 0, fortyMs = 0, hundredMs = 0;
  int pairs = 0;
};
Paired HundredOverForty() {
  constexpr int kBatch = 20, kPairs = 60;
  GameProcess forty(40, kBatch), hundred(100, kBatch);
  std::vector<double> ratios, forty_frames, hundred_frames;
  for (int i = 0; i < kPairs; ++i) {
    // The game going first changes every pair.
    const double a = i % 2 ? hundred.Batch() : forty.Batch();
    const double b = i % 2 ? forty.Batch() : hundred.Batch();
    const double f = i % 2 ? b : a, h = i % 2 ? a : b;
    if (f <= 0 || h <= 0) return {};
    ratios.push_back(h / f);
    forty_frames.push_back(f * 1000 / kBatch);
    hundred_frames.push_back(h * 1000 / kBatch);
  }
  return {bench::Median(ratios), bench::Median(forty_frames), bench::Median(hundred_frames),
          kPairs};
}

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
  if (forty == nullptr || hundred == nullptr) return 0;
  std::printf("100 cars: %.3f ms a frame\n", *hundred / 1000);
  const Paired paired = HundredOverForty();
  if (paired.pairs == 0) {
    std::printf("the games taking turns did not run\n");
    return 1;
  }
  std::printf(
      "taking turns, %d batch pairs: 40 cars %.3f ms, 100 cars %.3f ms a frame, 100 cars %.2f "
      "times the 40-car frame\n",
      paired.pairs, paired.fortyMs, paired.hundredMs, paired.ratio);
  return 0;
}
