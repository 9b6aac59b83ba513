/*
 * Synthesises sound effects as float samples on first request and keeps them for later ones. Clip
 * looks in a static array; if the entry has no samples yet, Make builds them from a few generators
 * (harmonics, filtered noise, decaying tone, wavering squeal), mixing or reshaping the result for
 * some sounds. Clip then lowers the level if the peak is too high and stores the buffer with its
 * name, length and rate.
 */
#include "content/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr float kLoudest = 0.9f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// The same noise every run, so a sound never changes between builds.
class Noise {
 public:
  // The state wraps modulo 2^32; its top 24 bits fit a float exactly, and dividing by 2^23 then
  // subtracting 1 gives values from -1 up to, but not including, 1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  // Each Noise starts from this same seed, so two noise layers of one sound would repeat the same
  // sequence.
  uint32_t state_ = 0x2545F491u;
};

// An engine: a fundamental with falling harmonics, and a throb at the firing rate (half the
// fundamental) that gives it its growl. The fundamental stays the loudest partial.
Samples Engine(int fundamental_hz, float brightness) {
  Samples s(kRate);
  const float f = static_cast<float>(fundamental_hz);
  for (int i = 0; i < kRate; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = std::sin(kTwoPi * f * t);
    // At brightness 0.9 the harmonics weigh 0.45, 0.3, 0.225, 0.18 and 0.15 against the
    // fundamental's 1.
    for (int h = 2; h <= 6; ++h)
      v += brightness / static_cast<float>(h) * std::sin(kTwoPi * f * static_cast<float>(h) * t);
    const float throb = 0.8f + 0.2f * std::sin(kTwoPi * f * 0.5f * t);
    s[static_cast<size_t>(i)] = 0.4f * v * throb;
  }
  return s;
}

// Noise through a one-pole low-pass: `smooth` near 1 is dull, near 0 is bright.
Samples FilteredNoise(float seconds, float smooth, const std::function<float(float)>& envelope) {
  Noise noise;
  Samples s(static_cast<size_t>(seconds * kRate));
  float low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The two weights add up to 1, so the output stays within the noise's range. Smoothing also
    // lowers the level, which an envelope above 1 can make up for.
    low = smooth * low + (1 - smooth) * noise.Next();
    s[i] = low * envelope(static_cast<float>(i) / kRate);
  }
  return s;
}

Samples Tone(float seconds, float hz, float decay) {
  Samples s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A 5 ms rise, about 220 samples, softens the onset.
    const float attack = std::min(1.0f, t / 0.005f);
    s[i] = 0.6f * attack * std::exp(-decay * t) * std::sin(kTwoPi * hz * t);
  }
  return s;
}

// A squeal: a high tone that wavers, over a little noise.
Samples Squeal(int hz, float noise_level) {
  Noise noise;
  Samples s(kRate);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Six wavers a second keep the loop whole.
    const float f = static_cast<float>(hz) * (1 + 0.03f * std::sin(kTwoPi * 6 * t));
    // The phase is summed step by step because the pitch changes; sin(kTwoPi * f * t) with a
    // moving f would bend the pitch far more as t grows. The wavers cancel over the second,
    // leaving about `hz` whole turns.
    phase += kTwoPi * f / kRate;
    s[i] = 0.35f * std::sin(phase) + noise_level * noise.Next();
  }
  return s;
}

Samples Make(Sound sound) {
  auto flat = [](float) { return 1.0f; };
  switch (sound) {
    case Sound::kEngineRumble:
      return Engine(45, 0.9f);
    case Sound::kEngineIntake:
      return Engine(90, 0.5f);
    case Sound::kEngineIdle:
      return Engine(55, 0.7f);
    case Sound::kEngineLow:
      return Engine(65, 0.8f);
    case Sound::kEngineMid:
      return Engine(75, 0.85f);
    case Sound::kEngineHigh:
      return Engine(85, 0.9f);
    case Sound::kEngineTop:
      return Engine(95, 0.95f);
    case Sound::kDragEngine:
      return Engine(160, 0.8f);
    case Sound::kNitro:
      return FilteredNoise(1, 0.2f, [](float) { return 0.5f; });
    case Sound::kGearChange: {
      Samples clunk = FilteredNoise(0.18f, 0.85f, [](float t) { return 1.5f * std::exp(-30 * t); });
      Samples knock = Tone(0.18f, 120, 25);
      // Both layers must be given the same duration, as knock is indexed by clunk's size.
      for (size_t i = 0; i < clunk.size(); ++i) clunk[i] += knock[i];
      return clunk;
    }
    case Sound::kTyreSqueal:
      return Squeal(1100, 0.08f);
    case Sound::kBrake:
      return Squeal(2300, 0.12f);
    case Sound::kHandBrake: {
      Samples s = FilteredNoise(1, 0.5f, flat);
      for (size_t i = 0; i < s.size(); ++i) {
        // Twenty ratchet teeth a second over the skid.
        const float t = static_cast<float>(i) / kRate;
        // Each tooth lasts 50 ms: gain 0.7 for its first 10 ms, then 0.4.
        s[i] *= 0.4f + 0.3f * (std::fmod(t * 20, 1.0f) < 0.2f ? 1.0f : 0.0f);
      }
      return s;
    }
    case Sound::kClick:
      return Tone(0.04f, 2000, 120);
    case Sound::kCountdownBeep:
      return Tone(0.25f, 880, 6);
    case Sound::kCountdownGo:
      return Tone(0.6f, 1760, 4);
    case Sound::kCoin: {
      Samples s = Tone(0.3f, 988, 8);
      Samples high = Tone(0.22f, 1319, 8);
      const size_t later = static_cast<size_t>(0.08f * kRate);
      // The second note enters after 3528 samples, over the first at half level. Its 0.22 s plus
      // the 0.08 s delay must cover the first note's 0.3 s, or high would be read past its end.
      for (size_t i = 0; i + later < s.size(); ++i) s[i + later] = 0.5f * s[i + later] + high[i];
      return s;
    }
    case Sound::kSplash:
      return FilteredNoise(
          0.8f, 0.7f, [](float t) { return 1.6f * std::min(1.0f, t / 0.01f) * std::exp(-5 * t); });
  }
  return {};
}

// Clip indexes this by the enum's value, so the order must follow Sound.
constexpr std::array<const char*, 18> kNames = {
    "engine rumble", "engine intake", "engine idle", "engine low", "engine mid",
    "engine high",   "engine top",    "drag engine", "nitro",      "gear change",
    "tyre squeal",   "brake",         "hand brake",  "click",      "countdown beep",
    "countdown go",  "coin",          "splash"};

}  // namespace

const host::AudioClip& Clip(Sound sound) {
  static std::array<host::AudioClip, kNames.size()> clips;
  const auto i = static_cast<size_t>(sound);
  host::AudioClip& clip = clips[i];
  if (!clip.samples) {
    Samples made = Make(sound);
    // Layers added up can pass full scale; a clipped sound crackles.
    float peak = 0;
    for (float v : made) peak = std::max(peak, std::abs(v));
    // Quieter sounds keep their level; a peak of 1.2 is scaled by 0.75.
    if (peak > kLoudest)
      for (float& v : made) v *= kLoudest / peak;
    auto samples = std::make_shared<const Samples>(std::move(made));
    clip.name = kNames[i];
    clip.length = static_cast<float>(samples->size()) / kRate;
    clip.sampleRate = kRate;
    // Filled samples mark the clip as made, so they are set last, after the length has been read
    // from them.
    clip.samples = std::move(samples);
  }
  return clip;
}

}  // namespace content
