/*
 * Builds the game's sound effects from arithmetic: sines and low-passed noise fill float buffers
 * at 44100 samples a second. Clip is the way in; on the first request for a sound it has Make run
 * that sound's recipe, scales the result down if it peaks too high, and keeps it in a static table
 * that later requests share. The steady engines and squeals last exactly one second, so a
 * whole-number frequency closes its cycles where the loop joins.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

namespace content {
namespace {

constexpr int kRate = 44100;
// A ceiling, not a target: Clip scales louder sounds down to it and leaves quieter ones at their
// own level.
constexpr float kLoudest = 0.9f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// The same noise every run, so a sound never changes between builds.
class Noise {
 public:
  float Next() {
    // The state wraps modulo 2^32. Dropping its low 8 bits, whose patterns repeat soonest, leaves
    // 24 bits that a float holds exactly; the division and subtraction map them to -1 up to just
    // under 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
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
    // Harmonic levels fall as 1/h: at brightness 0.9 the second has 0.45 of the fundamental's
    // level and the sixth 0.15.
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
    // The weights sum to 1, so the output stays within the noise's own range. Heavier smoothing
    // also makes it quieter, which an envelope above 1 can make up for.
    low = smooth * low + (1 - smooth) * noise.Next();
    s[i] = low * envelope(static_cast<float>(i) / kRate);
  }
  return s;
}

Samples Tone(float seconds, float hz, float decay) {
  Samples s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A 5 ms ramp from silence, so the note does not start with a click.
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
    // The phase is summed step by step because the frequency moves; taking the sine of f * t would
    // make the waver swing wider as t grows. Over six full wavers the changes cancel, leaving
    // about hz whole cycles.
    phase += kTwoPi * f / kRate;
    s[i] = 0.35f * std::sin(phase) + noise_level * noise.Next();
  }
  return s;
}

// Notes one after another, each `step` seconds after the last, ringing out.
Samples Notes(std::initializer_list<float> hz, float step, float ring, float decay) {
  const size_t offset = static_cast<size_t>(step * kRate);
  // Room for the last note to ring out in full: two notes with step 0.07 and ring 0.35 take 0.42
  // s. The list needs at least one note, as size() - 1 is unsigned.
  Samples s(offset * (hz.size() - 1) + static_cast<size_t>(ring * kRate));
  size_t at = 0;
  for (float f : hz) {
    Samples note = Tone(ring, f, decay);
    Samples octave = Tone(ring, 2 * f, decay * 1.5f);
    for (size_t i = 0; i < note.size() && at + i < s.size(); ++i)
      s[at + i] += note[i] + 0.3f * octave[i];
    at += offset;
  }
  return s;
}

// A starter motor: a whirr pulsing at the crank's turns, then the engine catching at a rising
// note that settles on the idle's fundamental.
Samples EngineStart() {
  Samples s = FilteredNoise(1.1f, 0.6f, [](float t) {
    const float crank = t < 0.6f ? 0.35f * (0.5f + 0.5f * std::sin(kTwoPi * 9 * t)) : 0.0f;
    return crank;
  });
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The engine comes in 50 ms before the whirr stops, so the two overlap. kEngineCatches in the
    // scene's mix holds the same 0.55 and has to move with it.
    if (t < 0.55f) continue;
    const float u = t - 0.55f;
    // Starts at 90 Hz and falls towards 55, the fundamental of kEngineIdle and kCarEngine.
    const float f = 55 + 35 * std::exp(-6 * u);
    phase += kTwoPi * f / kRate;
    const float level = std::min(1.0f, u / 0.03f) * std::exp(-2.5f * u);
    s[i] +=
        0.7f * level * (std::sin(phase) + 0.4f * std::sin(2 * phase) + 0.2f * std::sin(3 * phase));
  }
  return s;
}

Samples EngineStop() {
  Samples s(static_cast<size_t>(0.7f * kRate));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch runs down with the level, from 55 Hz to about 16 Hz at the end.
    const float f = 55 * std::exp(-1.8f * t);
    phase += kTwoPi * f / kRate;
    s[i] = 0.6f * std::exp(-4 * t) * (std::sin(phase) + 0.5f * std::sin(2 * phase));
  }
  return s;
}

// A thump under a burst of crunching noise.
Samples Crash() {
  Samples s = FilteredNoise(
      0.6f, 0.55f, [](float t) { return 1.4f * std::min(1.0f, t / 0.002f) * std::exp(-9 * t); });
  Samples thump = Tone(0.6f, 70, 10);
  // Both layers must have the same length, since the loop indexes the thump by the noise's size.
  for (size_t i = 0; i < s.size(); ++i) s[i] += 1.2f * thump[i];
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
        // Each tooth lasts 50 ms: the first 10 ms at 0.7 of the skid's level, the rest at 0.4.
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
      // The second note enters at 0.08 s over the first at half level. Its 0.22 s just fill what
      // remains of the 0.3 s; a shorter one would be read past its end.
      for (size_t i = 0; i + later < s.size(); ++i) s[i + later] = 0.5f * s[i + later] + high[i];
      return s;
    }
    case Sound::kSplash:
      return FilteredNoise(
          0.8f, 0.7f, [](float t) { return 1.6f * std::min(1.0f, t / 0.01f) * std::exp(-5 * t); });
    case Sound::kCarEngine:
      return Engine(55, 0.85f);
    case Sound::kTrafficEngine:
      return Engine(70, 0.6f);
    case Sound::kEngineStart:
      return EngineStart();
    case Sound::kEngineStop:
      return EngineStop();
    case Sound::kCrash:
      return Crash();
    case Sound::kCrateKnock: {
      Samples s = Tone(0.3f, 180, 22);
      Samples rattle = FilteredNoise(0.3f, 0.75f, [](float t) { return 0.8f * std::exp(-25 * t); });
      for (size_t i = 0; i < s.size(); ++i) s[i] += rattle[i];
      return s;
    }
    case Sound::kGatePassed:
      return Notes({1319, 1760}, 0.07f, 0.35f, 9);
    case Sound::kMissionComplete:
      return Notes({523, 659, 784, 1047}, 0.13f, 0.6f, 5);
    case Sound::kGameOver:
      return Notes({392, 330, 262}, 0.2f, 0.7f, 4);
    case Sound::kFootstep:
      return FilteredNoise(0.09f, 0.8f, [](float t) { return 1.2f * std::exp(-50 * t); });
  }
  return {};
}

// Indexed by the value of Sound, so the order must match that enum. The size also sets how many
// clips Clip can keep.
constexpr std::array<const char*, 28> kNames = {
    "engine rumble",    "engine intake", "engine idle", "engine low",  "engine mid",
    "engine high",      "engine top",    "drag engine", "nitro",       "gear change",
    "tyre squeal",      "brake",         "hand brake",  "click",       "countdown beep",
    "countdown go",     "coin",          "splash",      "car engine",  "traffic engine",
    "engine start",     "engine stop",   "crash",       "crate knock", "gate passed",
    "mission complete", "game over",     "footstep"};

}  // namespace

const host::AudioClip& Clip(Sound sound) {
  static std::array<host::AudioClip, kNames.size()> clips;
  const auto i = static_cast<size_t>(sound);
  host::AudioClip& clip = clips[i];
  // The samples pointer doubles as the mark that a sound is made. Each sound keeps one buffer,
  // which SceneMix::MixTraffic relies on when it finds traffic engines by comparing pointers.
  if (!clip.samples) {
    Samples made = Make(sound);
    // Layers added up can pass full scale; a clipped sound crackles.
    float peak = 0;
    // One factor scales the whole clip, keeping its shape: a peak of 1.8 halves every sample.
    for (float v : made) peak = std::max(peak, std::abs(v));
    if (peak > kLoudest)
      for (float& v : made) v *= kLoudest / peak;
    auto samples = std::make_shared<const Samples>(std::move(made));
    clip.name = kNames[i];
    clip.length = static_cast<float>(samples->size()) / kRate;
    clip.sampleRate = kRate;
    clip.samples = std::move(samples);
  }
  return clip;
}

}  // namespace content
