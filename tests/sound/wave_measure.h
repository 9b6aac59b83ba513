#pragma once

// Reading and measuring the game's recorded waves: the samples, their peaks, levels, the power
// of one frequency and the strongest frequency of a stretch.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace test {

struct Wave {
  int rate = 44100;
  std::vector<float> samples;  // mono: the channels averaged
  // Seconds to a sample index, kept inside the wave.
  size_t At(double seconds) const {
    const auto i = static_cast<long>(seconds * rate);
    return static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(samples.size())));
  }
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// A RIFF/WAVE file of 16-bit or 32-bit float samples (the extensible header too); no samples if
// it is not one. A file whose writer was not closed yet still has a data size of 0: what is there
// is read. `largest` gets the largest magnitude of any channel's sample (32767 is full scale).
inline Wave ReadWave(const std::filesystem::path& file, int* largest = nullptr) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
           static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  Wave wave;
  if (largest) *largest = 0;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wave;
  unsigned format = 0, channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = u16(body);
      channels = u16(body + 2);
      wave.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // the extensible header's sub-format
    } else if (std::memcmp(&bytes[at], "data", 4) == 0 && channels > 0 &&
               ((format == 1 && bits == 16) || (format == 3 && bits == 32))) {
      const size_t end = size == 0 ? bytes.size() : std::min(bytes.size(), body + size);
      const size_t frame = channels * bits / 8;
      for (size_t f = body; f + frame <= end; f += frame) {
        float sum = 0;
        for (unsigned c = 0; c < channels; ++c) {
          const size_t at_sample = f + c * bits / 8;
          float v = 0;
          if (bits == 16) {
            const int raw = static_cast<int16_t>(u16(at_sample));
            if (largest) *largest = std::max(*largest, std::abs(raw));
            v = static_cast<float>(raw) / 32768.0f;
          } else {
            const uint32_t raw = u32(at_sample);
            std::memcpy(&v, &raw, 4);
            if (largest) *largest = std::max(*largest, static_cast<int>(std::abs(v) * 32767.0f));
          }
          sum += v;
        }
        wave.samples.push_back(sum / static_cast<float>(channels));
      }
      break;
    }
    at = body + size + (size & 1);
  }
  return wave;
}

inline float Peak(const Wave& w, double from, double seconds) {
  float peak = 0;
  for (size_t i = w.At(from); i < w.At(from + seconds); ++i)
    peak = std::max(peak, std::abs(w.samples[i]));
  return peak;
}

inline float Rms(const Wave& w, double from, double seconds) {
  double sum = 0;
  const size_t a = w.At(from), b = w.At(from + seconds);
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(w.samples[i]) * w.samples[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// The power of `hz` over 4096 samples from `from` (Goertzel), windowed so that a strong tone
// next to it does not leak in.
inline double Power(const Wave& w, double from, double hz, size_t n = 4096) {
  const size_t a = w.At(from);
  n = std::min(n, w.samples.size() - a);
  const double omega = 2 * std::numbers::pi * hz / w.rate;
  const double c = 2 * std::cos(omega);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                             static_cast<double>(n));
    const double s0 = w.samples[a + i] * hann + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The summed power of the frequencies from `low` to `high` Hz, in decibels.
inline double BandDb(const Wave& w, double from, double low, double high, double step = 5) {
  double sum = 1e-12;
  for (double f = low; f <= high; f += step) sum += Power(w, from, f);
  return 10 * std::log10(sum);
}

// The strongest frequency between `low` and `high` Hz of the 4096 samples from `from`.
inline double Dominant(const Wave& w, double from, double low = 30, double high = 400) {
  double best = low, best_power = -1;
  for (double f = low; f <= high; f += 1) {
    const double p = Power(w, from, f);
    if (p > best_power) {
      best_power = p;
      best = f;
    }
  }
  return best;
}

}  // namespace test
