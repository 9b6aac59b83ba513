// A beauty-shot sequence of the open world with the car on its autopilot, end to end: drawing
// each frame off-screen through EGL (here: Mesa's llvmpipe), reading it back, encoding it as
// PNG and writing it under its final name. One iteration is one whole sequence:
//  - BM_BeautyShots: BeautyShotExtraFine as the game runs it, its image writer encoding and
//    writing while the game draws the next frame, with as many workers as keep up (workers:0,
//    the game's own choice) or with 1, 2, 4 or 8;
//  - BM_InTheFrameLoop: the same capture, each frame encoded in the frame loop before the next
//    is drawn, with libspng (its defaults) or with our encoder;
//  - BM_DrawAndReadBackOnly: the same frames, not encoded: what the drawing alone allows.
// Counters: fps (frames a second of real time), peak_MB (the process's peak resident memory
// during the sequence), files, and the workers the writer had at the end.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "beauty_shots.h"
#include "content/scenes/scene_list.h"
#include "game_for_bench.h"
#include "host/engine.h"
#include "host/image/atomic_file.h"
#include "host/image/png_encoder.h"
#include "host/process_state.h"
#include "host/render/renderer.h"
#include "host/temporary_folder.h"
#include "play/waterfront_cruise.h"
#include "screenshots/beauty_shot_extra_fine.h"
#include "screenshots/sequence_folder.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2400;

// Peak resident memory since the last reset, in MB (VmHWM).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

long Files(const std::filesystem::path& folder) {
  long n = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    n += entry.is_regular_file() && entry.path().extension() == ".png";
  return n;
}

// The open world with its car on the autopilot, drawing as drive --beauty-shots does, in a
// fresh working folder.
class Run {
 public:
  explicit Run(benchmark::State& state) : previous_(std::filesystem::current_path()) {
    host::ResetProcessState();
    game_ = bench::AssembleGame(state, app::GameBackends::Display::kOffscreen,
                                app::GameBackends::Physics::kKinematic);
    if (!game_) return;
    engine_ = &game_->engine();
    std::filesystem::current_path(folder_.path());
    app::PrepareCaptureRenderer(*engine_);
    engine_->LoadScene(content::kOpenWorldScene);
    content::StartWaterfrontCruise(*engine_);
    camera_ = engine_->FindFirst<host::Camera>();
    ok_ = camera_ != nullptr;
  }
  ~Run() {
    game_.reset();
    std::filesystem::current_path(previous_);
    host::ResetProcessState();
  }

  bool ok() const { return ok_; }
  host::Engine& engine() { return *engine_; }
  host::Camera& camera() { return *camera_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  host::TemporaryFolder folder_{"beauty-shots-bench"};
  std::filesystem::path previous_;
  std::unique_ptr<app::Game> game_;
  host::Engine* engine_ = nullptr;
  host::Camera* camera_ = nullptr;
  bool ok_ = false;
};

// Times `sequence` (which runs `frames` frames) and sets the counters.
template <class F>
void Measure(benchmark::State& state, Run& run, int frames, F&& sequence) {
  ResetPeak();
  const auto start = std::chrono::steady_clock::now();
  sequence();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetIterationTime(seconds);
  state.counters["fps"] = frames / seconds;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["files"] = static_cast<double>(Files(run.folder()));
}

void BM_BeautyShots(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  for (auto _ : state) {
    Run run(state);
    if (!run.ok()) return;
    BeautyShotExtraFine& shot = run.camera().object().Add<BeautyShotExtraFine>();
    shot.duration = static_cast<float>(frames) / 60.0f;
    shot.writerOptions.workers = workers;
    Measure(state, run, frames, [&] {
      while (!run.engine().quitRequested()) run.engine().Step(1.0f / 60);
    });
    state.counters["workers"] = shot.writerWorkers();
    if (!shot.failure().empty()) state.SkipWithError(shot.failure().c_str());
  }
}

// libspng with its defaults, as a capture that encodes in its own frame loop would call it.
std::vector<uint8_t> EncodeWithSpng(const host::RgbImage& image) {
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                          &spng_ctx_free);
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(image.width());
  ihdr.height = static_cast<uint32_t>(image.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx.get(), &ihdr);
  if (spng_encode_image(ctx.get(), image.pixels().data(), image.pixels().size(), SPNG_FMT_PNG,
                        SPNG_ENCODE_FINALIZE) != 0)
    throw std::runtime_error("spng_encode_image failed");
  size_t size = 0;
  int error = 0;
  auto* png = static_cast<uint8_t*>(spng_get_png_buffer(ctx.get(), &size, &error));
  std::vector<uint8_t> bytes(png, png + size);
  std::free(png);
  return bytes;
}

enum class Encode { kNone, kSpng, kOurs };

// The capture's drawing and read-back (captureCam of a capture that is not running), then the
// encode and write in the frame loop.
void InTheFrameLoop(benchmark::State& state, Encode encode) {
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Run run(state);
    if (!run.ok()) return;
    BeautyShotExtraFine& shot = run.camera().object().Add<BeautyShotExtraFine>();
    shot.set_enabled(false);
    run.engine().time().captureFrameRate = 60;
    host::PngEncoder ours;
    std::vector<uint8_t> png;
    SequenceFolder folder = ClaimSequenceFolder("BeautyShots/open world", kSequenceFolderLimit);
    Measure(state, run, frames, [&] {
      for (int i = 0; i < frames; ++i) {
        run.engine().Step(1.0f / 60);
        const host::RgbImage& image = shot.captureCam(run.camera(), kWidth, kHeight);
        if (encode == Encode::kNone) {
          benchmark::DoNotOptimize(image.pixels().data());
          continue;
        }
        if (encode == Encode::kSpng)
          png = EncodeWithSpng(image);
        else
          ours.Encode(image, png);
        host::WriteFileAtomically(folder.path + shot.generateFilename(), png);
      }
    });
  }
}

void BM_InTheFrameLoop_Spng(benchmark::State& state) { InTheFrameLoop(state, Encode::kSpng); }
void BM_InTheFrameLoop_Ours(benchmark::State& state) { InTheFrameLoop(state, Encode::kOurs); }
void BM_DrawAndReadBackOnly(benchmark::State& state) { InTheFrameLoop(state, Encode::kNone); }

// 600 frames (10 s of game time) at 4K a run; DRIVE_BENCH_FRAMES asks for fewer.
int Frames() {
  const char* asked = std::getenv("DRIVE_BENCH_FRAMES");
  return asked ? std::max(1, std::atoi(asked)) : 600;
}

const int kFrames = Frames();

BENCHMARK(BM_BeautyShots)
    ->ArgNames({"workers", "frames"})
    ->Args({0, kFrames})
    ->Args({1, kFrames})
    ->Args({2, kFrames})
    ->Args({4, kFrames})
    ->Args({8, kFrames})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_InTheFrameLoop_Spng)
    ->ArgName("frames")
    ->Arg(kFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_InTheFrameLoop_Ours)
    ->ArgName("frames")
    ->Arg(kFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_DrawAndReadBackOnly)
    ->ArgName("frames")
    ->Arg(kFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
