#include "host/image/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "host/image/atomic_file.h"
#include "png_filters.h"

namespace host {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kIhdrBytes = 13;
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
// Any IDAT size up to 2^31 - 1 is valid; 1 MiB chunks keep us far from that limit on huge
// images at 12 bytes a chunk.
constexpr std::size_t kMaxIdatBytes = std::size_t{1} << 20;
// One filter per band of rows. Frames change character slowly from top to bottom (sky,
// skyline, ground), so a band of 64 rows loses little against per-row choice, and trying every
// candidate on 2 rows in 64 costs about an eighth of the real deflate pass.
constexpr int kBandRows = 64;
constexpr png::Filter kCandidates[] = {png::Filter::kNone, png::Filter::kSub, png::Filter::kUp,
                                       png::Filter::kPaeth};

std::uint8_t* PutBe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
  return p + 4;
}

// Writes one chunk (length, type, data, CRC over type and data) at p; returns its end.
std::uint8_t* PutChunk(std::uint8_t* p, const char (&type)[5], const std::uint8_t* data,
                       std::size_t n) {
  p = PutBe32(p, static_cast<std::uint32_t>(n));
  std::uint8_t* const crc_start = p;
  std::memcpy(p, type, 4);
  if (n > 0) std::memcpy(p + 4, data, n);
  p += 4 + n;
  return PutBe32(p, libdeflate_crc32(0, crc_start, 4 + n));
}

png::Filter FixedFilter(PngFilterChoice choice) {
  switch (choice) {
    case PngFilterChoice::kSub:
      return png::Filter::kSub;
    case PngFilterChoice::kUp:
      return png::Filter::kUp;
    case PngFilterChoice::kPaeth:
      return png::Filter::kPaeth;
    case PngFilterChoice::kNone:
    case PngFilterChoice::kAdaptive:
      break;
  }
  return png::Filter::kNone;
}

}  // namespace

struct PngEncoder::State {
  explicit State(PngOptions o)
      : options(o), compressor(libdeflate_alloc_compressor(o.compression_level)) {
    if (compressor == nullptr) throw std::bad_alloc();
  }
  ~State() { libdeflate_free_compressor(compressor); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The filter whose output deflates smallest on two sample rows of [y0, y1).
  png::Filter ChooseFilter(const RgbImage& image, int y0, int y1);
  void FilterImage(const RgbImage& image);
  const std::uint8_t* RowAbove(const RgbImage& image, int y) const {
    return y > 0 ? image.row(y - 1) : zero_row.data();
  }

  PngOptions options;
  libdeflate_compressor* compressor;
  // Filter-type byte + filtered row, for every row: the zlib stream's input.
  std::vector<std::uint8_t> filtered;
  std::vector<std::uint8_t> zero_row;
  std::vector<std::uint8_t> trial;
  std::vector<std::uint8_t> trial_out;
  // Sized for the worst case but left uninitialised: only the pages deflate writes get memory.
  std::unique_ptr<std::uint8_t[]> deflated;
  std::size_t deflated_capacity = 0;
};

png::Filter PngEncoder::State::ChooseFilter(const RgbImage& image, int y0, int y1) {
  const int samples[2] = {y0 + (y1 - y0) / 4, y0 + 3 * (y1 - y0) / 4};
  const int sample_count = samples[1] == samples[0] ? 1 : 2;
  const std::size_t stride = image.stride();
  const std::size_t bytes = stride * static_cast<std::size_t>(sample_count);
  trial.resize(bytes);
  trial_out.resize(libdeflate_deflate_compress_bound(compressor, bytes));

  png::Filter best = kCandidates[0];
  std::size_t best_size = std::numeric_limits<std::size_t>::max();
  for (png::Filter filter : kCandidates) {
    for (int k = 0; k < sample_count; ++k) {
      png::FilterRow(filter, image.row(samples[k]), RowAbove(image, samples[k]), stride,
                     trial.data() + stride * static_cast<std::size_t>(k));
    }
    const std::size_t size = libdeflate_deflate_compress(compressor, trial.data(), bytes,
                                                         trial_out.data(), trial_out.size());
    if (size != 0 && size < best_size) {
      best = filter;
      best_size = size;
    }
  }
  return best;
}

void PngEncoder::State::FilterImage(const RgbImage& image) {
  const std::size_t stride = image.stride();
  const std::size_t line = stride + 1;
  filtered.resize(line * static_cast<std::size_t>(image.height()));
  zero_row.assign(stride, 0);
  for (int y0 = 0; y0 < image.height(); y0 += kBandRows) {
    const int y1 = std::min(image.height(), y0 + kBandRows);
    const png::Filter filter = options.filter == PngFilterChoice::kAdaptive
                                   ? ChooseFilter(image, y0, y1)
                                   : FixedFilter(options.filter);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* out = filtered.data() + line * static_cast<std::size_t>(y);
      out[0] = static_cast<std::uint8_t>(filter);
      png::FilterRow(filter, image.row(y), RowAbove(image, y), stride, out + 1);
    }
  }
}

PngEncoder::PngEncoder(PngOptions options) {
  if (options.compression_level < 0 || options.compression_level > 12) {
    throw ImageError("PNG compression level must be in [0, 12], got " +
                     std::to_string(options.compression_level));
  }
  state_ = std::make_unique<State>(options);
}

PngEncoder::~PngEncoder() = default;
PngEncoder::PngEncoder(PngEncoder&&) noexcept = default;
PngEncoder& PngEncoder::operator=(PngEncoder&&) noexcept = default;

std::vector<std::uint8_t> PngEncoder::Encode(const RgbImage& image) {
  std::vector<std::uint8_t> png;
  Encode(image, png);
  return png;
}

void PngEncoder::Encode(const RgbImage& image, std::vector<std::uint8_t>& png) {
  if (image.empty()) throw ImageError("cannot encode an empty image (0 x 0)");
  State& s = *state_;
  s.FilterImage(image);

  const std::size_t bound = libdeflate_zlib_compress_bound(s.compressor, s.filtered.size());
  if (bound > s.deflated_capacity) {
    s.deflated.reset(new std::uint8_t[bound]);
    s.deflated_capacity = bound;
  }
  const std::size_t deflated_size = libdeflate_zlib_compress(
      s.compressor, s.filtered.data(), s.filtered.size(), s.deflated.get(), s.deflated_capacity);
  if (deflated_size == 0) throw ImageError("deflate found no room in a worst-case buffer");

  const std::size_t idat_count = (deflated_size + kMaxIdatBytes - 1) / kMaxIdatBytes;
  png.resize(sizeof(kSignature) + (kChunkOverhead + kIhdrBytes) + deflated_size +
             kChunkOverhead * idat_count + kChunkOverhead);
  std::uint8_t* p = png.data();
  std::memcpy(p, kSignature, sizeof(kSignature));
  p += sizeof(kSignature);

  std::uint8_t ihdr[kIhdrBytes];
  PutBe32(ihdr, static_cast<std::uint32_t>(image.width()));
  PutBe32(ihdr + 4, static_cast<std::uint32_t>(image.height()));
  ihdr[8] = 8;   // bits a sample
  ihdr[9] = 2;   // colour type: RGB
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering (the only method)
  ihdr[12] = 0;  // not interlaced
  p = PutChunk(p, "IHDR", ihdr, kIhdrBytes);

  for (std::size_t offset = 0; offset < deflated_size; offset += kMaxIdatBytes) {
    const std::size_t n = std::min(kMaxIdatBytes, deflated_size - offset);
    p = PutChunk(p, "IDAT", s.deflated.get() + offset, n);
  }
  p = PutChunk(p, "IEND", nullptr, 0);
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image, PngOptions options) {
  return PngEncoder(options).Encode(image);
}

void WritePng(const std::filesystem::path& path, const RgbImage& image, PngOptions options) {
  if (image.empty()) throw ImageError("cannot write '" + path.string() + "': the image is empty");
  WriteFileAtomically(path, EncodePng(image, options));
}

}  // namespace host
