#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/image/rgb_image.h"

namespace host {

// How rows are filtered before deflate. kAdaptive is the one to use; the fixed choices exist for
// tests and for measuring.
enum class PngFilterChoice {
  // Per band of 64 rows, the filter (None, Sub, Up or Paeth) whose output deflates smallest on
  // two sample rows of the band.
  kAdaptive,
  kNone,
  kSub,
  kUp,
  kPaeth,
};

struct PngOptions {
  // libdeflate effort, 0 (stored) to 12 (slowest). On a 4K rendered frame, one core: 1 runs at
  // ~80 MP/s (15x libspng's default, file 10% smaller); 2 at ~55 MP/s, 3% smaller than 1;
  // 6 at ~18 MP/s, 10% smaller than 1.
  int compression_level = 1;
  PngFilterChoice filter = PngFilterChoice::kAdaptive;
};

// Encodes RgbImages as PNG files (8-bit RGB, colour type 2, not interlaced). It keeps its
// scratch buffers (a little over one raw image) between calls, so reuse one per thread for a
// sequence of frames; one encoder must not be used by two threads at once.
class PngEncoder {
 public:
  // Throws ImageError if options.compression_level is outside [0, 12].
  explicit PngEncoder(PngOptions options = {});
  ~PngEncoder();
  PngEncoder(PngEncoder&&) noexcept;
  PngEncoder& operator=(PngEncoder&&) noexcept;

  // The whole PNG file for `image`; ~80 MP/s on one core for a 3840x2400 rendered frame.
  // Throws ImageError for an empty image.
  std::vector<std::uint8_t> Encode(const RgbImage& image);
  // Same, into `png` (replacing its content, reusing its capacity).
  void Encode(const RgbImage& image, std::vector<std::uint8_t>& png);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One-off encode with a fresh encoder; prefer a PngEncoder for sequences. Throws ImageError.
std::vector<std::uint8_t> EncodePng(const RgbImage& image, PngOptions options = {});

// Encodes `image` and writes it to `path` with WriteFileAtomically: missing parent folders
// are created, and `path` never holds a partial file. Throws ImageError naming the path.
void WritePng(const std::filesystem::path& path, const RgbImage& image, PngOptions options = {});

}  // namespace host
