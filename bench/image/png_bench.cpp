// PNG encoders on one rendered-like 3840x2400 frame, and the async writer's frame rate.
// Counters: MP/s (megapixels a second) and bytes (file size) for each encoder; fps for the
// writer, in wall-clock time since its work runs on other threads.
#include <benchmark/benchmark.h>
#include <spng.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/image/image_writer.h"
#include "host/image/png_encoder.h"
#include "rendered_frame.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2400;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

const host::RgbImage& Frame() {
  static const host::RgbImage frame = host::bench::MakeRenderedFrame(kWidth, kHeight);
  return frame;
}

void ReportEncoder(benchmark::State& state, std::size_t bytes) {
  state.counters["MP/s"] = benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Ours at a deflate level (default options otherwise).
void BM_HostPng(benchmark::State& state) {
  host::PngEncoder encoder({.compression_level = static_cast<int>(state.range(0))});
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    encoder.Encode(Frame(), png);
    benchmark::DoNotOptimize(png.data());
  }
  ReportEncoder(state, png.size());
}
BENCHMARK(BM_HostPng)->ArgName("level")->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// Ours at level 1 with one fixed filter, to see what the adaptive choice is worth.
void BM_HostPngFixedFilter(benchmark::State& state) {
  const auto filter = static_cast<host::PngFilterChoice>(state.range(0));
  host::PngEncoder encoder({.filter = filter});
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    encoder.Encode(Frame(), png);
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(filter == host::PngFilterChoice::kNone  ? "None"
                 : filter == host::PngFilterChoice::kSub ? "Sub"
                 : filter == host::PngFilterChoice::kUp  ? "Up"
                                                         : "Paeth");
  ReportEncoder(state, png.size());
}
BENCHMARK(BM_HostPngFixedFilter)
    ->ArgName("filter")
    ->DenseRange(static_cast<int>(host::PngFilterChoice::kNone),
                 static_cast<int>(host::PngFilterChoice::kPaeth))
    ->Unit(benchmark::kMillisecond);

// libspng with its defaults (zlib level 6, every filter tried per row), or at a given level.
void BM_Spng(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                            &spng_ctx_free);
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (level >= 0) spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, level);
    spng_ihdr ihdr{};
    ihdr.width = kWidth;
    ihdr.height = kHeight;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), Frame().pixels().data(), Frame().pixels().size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
      state.SkipWithError("spng_encode_image failed");
      return;
    }
    int error = 0;
    void* png = spng_get_png_buffer(ctx.get(), &bytes, &error);
    benchmark::DoNotOptimize(png);
    std::free(png);
  }
  ReportEncoder(state, bytes);
}
BENCHMARK(BM_Spng)->ArgName("level")->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond);

// stb_image_write at its default (level 8), into memory through its callback.
void BM_StbImageWrite(benchmark::State& state) {
  std::vector<std::uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  for (auto _ : state) {
    png.clear();
    if (stbi_write_png_to_func(append, &png, kWidth, kHeight, 3, Frame().pixels().data(),
                               kWidth * 3) == 0) {
      state.SkipWithError("stbi_write_png_to_func failed");
      return;
    }
    benchmark::DoNotOptimize(png.data());
  }
  ReportEncoder(state, png.size());
}
BENCHMARK(BM_StbImageWrite)->Unit(benchmark::kMillisecond);

// The async writer with N workers, as a capture uses it: each frame is copied into a buffer
// from NewImage (standing in for the GPU read-back) and submitted. An iteration is 48 frames
// and waits for every file, so filling and draining the pool weigh little.
void BM_ImageWriter(benchmark::State& state) {
  constexpr int kFramesPerIteration = 48;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("png_bench_" + std::to_string(::getpid()));
  host::ImageWriter writer({.workers = static_cast<int>(state.range(0))});
  const auto& pixels = Frame().pixels();
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
      host::RgbImage image = writer.NewImage(kWidth, kHeight);
      std::copy(pixels.begin(), pixels.end(), image.pixels().begin());
      writer.Submit(folder / ("frame_" + std::to_string(i) + ".png"), std::move(image));
    }
    writer.Finish();
  }
  state.counters["fps"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kFramesPerIteration), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImageWriter)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
