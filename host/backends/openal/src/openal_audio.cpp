#include "host_openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "host/scene_object.h"

namespace host {
namespace {

// Within this distance (units) a source plays at its full volume; beyond, it fades as 1/d.
constexpr float kReferenceDistance = 6;
constexpr float kMaxDistance = 300;
// A pitch below this is heard as a pause, as a tape stands still.
constexpr float kLowestPitch = 0.01f;
// One-shots playing at once; the oldest gives way.
constexpr size_t kMaxOneShots = 16;
// Everything heard at once (engine layers, traffic, squeal, one-shots) adds up; the mix keeps
// this much below full scale before the limiter has to act.
constexpr float kHeadroom = 0.5f;

// The host's axes are left-handed (z forward), OpenAL's right-handed (-z forward).
void ToAl(Vec3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Sends standard error to nowhere while it lives.
class QuietConsole {
 public:
  QuietConsole() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietConsole() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  int saved_ = -1;
};

uint64_t Key(Handle h) { return (static_cast<uint64_t>(h.generation) << 32) | h.index; }

// The sources, buffers and one-shots of one OpenAL context, kept in line with the host's
// audio system once a frame; where the mix goes (a device, a file) is the subclass's.
class OpenAlBackend : public AudioBackend {
 public:
  bool Open(std::string& error) {
    {
      // A machine without a sound card answers with a page of driver complaints on the
      // console; the one line the caller writes says it all.
      QuietConsole quiet;
      device_ = alcOpenDevice(nullptr);
    }
    if (device_ == nullptr) {
      error = "alcOpenDevice found no sound output device";
      return false;
    }
    // OpenAL Soft's own limiter is the last guard on a device. An OpenAL without it (a
    // browser's, on Web Audio) refuses the attribute: its list then ends at once (0).
    const bool limiter = alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter") == ALC_TRUE;
    const ALCint attributes[] = {limiter ? ALC_OUTPUT_LIMITER_SOFT : 0, ALC_TRUE, 0};
    return MakeContext(attributes, error);
  }

  ~OpenAlBackend() override {
    if (context_ != nullptr) {
      for (auto& [key, voice] : voices_) alDeleteSources(1, &voice.source);
      for (const Shot& s : shots_) alDeleteSources(1, &s.source);
      for (auto& [samples, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_ != nullptr) alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  void Update(AudioSystem& system, std::vector<OneShot> one_shots) override {
    Mix(system, std::move(one_shots));
  }

 protected:
  bool MakeContext(const ALCint* attributes, std::string& error) {
    context_ = alcCreateContext(device_, attributes);
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
      error = "alcCreateContext failed with error " + std::to_string(alcGetError(device_));
      return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  // Brings the context in line with the frame. The listener volume silences the game's
  // sources, not the interface sounds, so it goes on each source rather than the listener.
  void Mix(AudioSystem& system, std::vector<OneShot> one_shots) {
    game_volume_ = system.listenerVolume();
    interface_volume_ = system.interfaceVolume();
    alListenerf(AL_GAIN, kHeadroom);
    const AudioListener& l = system.listener();
    ALfloat position[3], orientation[6];
    ToAl(l.position, position);
    ToAl(l.rotation * Vec3::Forward(), orientation);
    ToAl(l.rotation * Vec3::Up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);

    ++pass_;
    for (AudioSource* source : system.sources()) UpdateSource(*source);
    // Sources that left the scene since the last frame.
    std::erase_if(voices_, [&](auto& entry) {
      if (entry.second.pass == pass_) return false;
      alDeleteSources(1, &entry.second.source);
      return true;
    });
    UpdateShots(std::move(one_shots));
  }

  ALCdevice* device_ = nullptr;

 private:
  struct Buffer {
    ALuint id;
    std::shared_ptr<const std::vector<float>> samples;  // keeps the key alive
  };
  struct Voice {
    ALuint source = 0;
    ALuint buffer = 0;
    uint32_t starts = 0;
    long pass = 0;
  };
  struct Shot {
    ALuint source;
    float volume;
    bool interface;
    float Gain(float game, float interface_volume) const {
      return volume * (interface ? interface_volume : game);
    }
  };

  // The buffer of a clip, made on first use; 0 for a clip without samples.
  ALuint BufferOf(const AudioClip& clip) {
    if (!clip.samples || clip.samples->empty()) return 0;
    auto it = buffers_.find(clip.samples.get());
    if (it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const std::vector<float>& samples = *clip.samples;
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
      // The clips' own samples, as they are: nothing to convert while a scene starts.
      alBufferData(id, AL_FORMAT_MONO_FLOAT32, samples.data(),
                   static_cast<ALsizei>(samples.size() * sizeof(float)), clip.sampleRate);
    } else {
      std::vector<int16_t> pcm(samples.size());
      std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
      });
      alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                   clip.sampleRate);
    }
    buffers_[clip.samples.get()] = {id, clip.samples};
    return id;
  }

  void UpdateSource(AudioSource& s) {
    Voice& v = voices_[Key(s.handle())];
    v.pass = pass_;
    if (v.source == 0) alGenSources(1, &v.source);
    const ALuint buffer = BufferOf(s.clip);
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (!s.playing() || buffer == 0) {
      if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.source);
      v.starts = s.starts();
      return;
    }
    if (buffer != v.buffer) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      v.buffer = buffer;
      state = AL_INITIAL;
    }
    alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN,
              s.volume() * std::clamp(s.volumeScale, 0.0f, 1.0f) *
                  (s.interface ? interface_volume_ : game_volume_));
    alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(v.source, AL_MAX_DISTANCE, kMaxDistance);
    ALfloat at[3] = {0, 0, 0};
    if (s.positional) ToAl(s.object().position(), at);
    alSourcei(v.source, AL_SOURCE_RELATIVE, s.positional ? AL_FALSE : AL_TRUE);
    alSourcefv(v.source, AL_POSITION, at);
    // Backwards play is not offered: a negative pitch sounds as its size.
    const float pitch = std::abs(s.pitch()) * std::max(s.pitchScale, 0.0f);
    if (pitch < kLowestPitch) {
      if (state == AL_PLAYING) alSourcePause(v.source);
      v.starts = s.starts();
      return;
    }
    alSourcef(v.source, AL_PITCH, pitch);
    if (s.starts() != v.starts) {
      v.starts = s.starts();
      alSourceRewind(v.source);
      alSourcePlay(v.source);
    } else if (state == AL_INITIAL || state == AL_PAUSED) {
      alSourcePlay(v.source);
    } else if (state == AL_STOPPED) {
      s.ClipEnded();  // a clip without a loop played to its end
    }
  }

  void UpdateShots(std::vector<OneShot> one_shots) {
    std::erase_if(shots_, [this](const Shot& s) {
      ALint state = AL_STOPPED;
      alGetSourcei(s.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        // A crash still ringing as the game pauses goes quiet with it.
        alSourcef(s.source, AL_GAIN, s.Gain(game_volume_, interface_volume_));
        return false;
      }
      alDeleteSources(1, &s.source);
      return true;
    });
    for (const OneShot& shot : one_shots) {
      const ALuint buffer = BufferOf(shot.clip);
      if (buffer == 0) continue;
      if (shots_.size() >= kMaxOneShots) {
        alDeleteSources(1, &shots_.front().source);
        shots_.erase(shots_.begin());
      }
      ALuint source = 0;
      alGenSources(1, &source);
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
      const Shot made{source, shot.volume, shot.interface};
      alSourcef(source, AL_GAIN, made.Gain(game_volume_, interface_volume_));
      alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
      alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
      ALfloat at[3] = {0, 0, 0};
      if (!shot.interface) ToAl(shot.position, at);
      alSourcei(source, AL_SOURCE_RELATIVE, shot.interface ? AL_TRUE : AL_FALSE);
      alSourcefv(source, AL_POSITION, at);
      alSourcePlay(source);
      shots_.push_back(made);
    }
  }

  ALCcontext* context_ = nullptr;
  float game_volume_ = 1;
  float interface_volume_ = 1;
  std::unordered_map<const std::vector<float>*, Buffer> buffers_;
  std::unordered_map<uint64_t, Voice> voices_;
  std::vector<Shot> shots_;
  long pass_ = 0;
};

// Keeps every sample under `ceiling`: the gain drops at once to what the loudest channel
// allows and comes back over about a tenth of a second, so a sudden peak never clips and the
// mix does not pump.
class Limiter {
 public:
  static constexpr float kCeiling = 0.89f;  // -1 dB of full scale

  explicit Limiter(int rate)
      : release_(1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(rate)))) {}

  void Process(float* frames, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      float& l = frames[2 * i];
      float& r = frames[2 * i + 1];
      const float peak = std::max(std::abs(l), std::abs(r));
      const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
      gain_ = allowed < gain_ ? allowed : gain_ + (1.0f - gain_) * release_;
      gain_ = std::min(gain_, allowed);
      l *= gain_;
      r *= gain_;
    }
  }

 private:
  float release_;
  float gain_ = 1;
};

// A RIFF wave of 16-bit stereo, its sizes brought up to date after every write, so that the
// file is whole whenever the game stops.
class WaveFile {
 public:
  bool Open(const std::filesystem::path& file, int rate, std::string& error) {
    path_ = file;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) return Fail(error);
    rate_ = rate;
    WriteHeader();
    if (!out_) return Fail(error);
    return true;
  }

  // Writes interleaved stereo frames in [-1, 1]; false (and `error`) when the disk refuses.
  bool Write(const float* frames, size_t count, std::string& error) {
    pcm_.resize(count * 2);
    for (size_t i = 0; i < count * 2; ++i)
      pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
    out_.seekp(0, std::ios::end);
    out_.write(reinterpret_cast<const char*>(pcm_.data()),
               static_cast<std::streamsize>(pcm_.size() * sizeof(int16_t)));
    data_bytes_ += static_cast<uint32_t>(pcm_.size() * sizeof(int16_t));
    WriteHeader();
    out_.flush();
    if (!out_) return Fail(error);
    return true;
  }

 private:
  bool Fail(std::string& error) {
    error = "cannot write '" + path_.string() + "': " + std::strerror(errno);
    return false;
  }
  void U32(uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out_.write(b, 4);
  }
  void U16(uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out_.write(b, 2);
  }
  void WriteHeader() {
    out_.seekp(0);
    out_.write("RIFF", 4);
    U32(36 + data_bytes_);
    out_.write("WAVEfmt ", 8);
    U32(16);
    U16(1);  // integer samples
    U16(2);
    U32(static_cast<uint32_t>(rate_));
    U32(static_cast<uint32_t>(rate_) * 4);
    U16(4);
    U16(16);
    out_.write("data", 4);
    U32(data_bytes_);
  }

  std::filesystem::path path_;
  std::ofstream out_;
  std::vector<int16_t> pcm_;
  int rate_ = 44100;
  uint32_t data_bytes_ = 0;
};

// OpenAL Soft's loopback device: the mix is rendered when asked, as many samples as the game's
// clock moved on, and written to a wave file.
class WaveBackend : public OpenAlBackend {
 public:
  static constexpr int kRate = 44100;

  bool Open(const std::filesystem::path& file, std::string& error) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || open == nullptr ||
        render_ == nullptr) {
      error = "OpenAL has no loopback device (ALC_SOFT_loopback) to render into a file";
      return false;
    }
    if (!wave_.Open(file, kRate, error)) return false;
    device_ = open(nullptr);
    if (device_ == nullptr) {
      error = "alcLoopbackOpenDeviceSOFT failed";
      return false;
    }
    // The limiter is ours, after the mix: OpenAL Soft's would let a peak reach full scale.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    return MakeContext(attributes, error);
  }

  const char* name() const override { return "openal wave file"; }
  // Where a write that fails later is told.
  void ReportTo(Log& log) { log_ = &log; }

  void Update(AudioSystem& system, std::vector<OneShot> one_shots) override {
    Mix(system, std::move(one_shots));
    const auto until = static_cast<int64_t>(std::llround(system.clock() * kRate));
    if (until <= rendered_ || failed_) return;
    const auto count = static_cast<size_t>(until - rendered_);
    rendered_ = until;
    frames_.resize(count * 2);
    render_(device_, frames_.data(), static_cast<ALCsizei>(count));
    limiter_.Process(frames_.data(), count);
    std::string error;
    if (!wave_.Write(frames_.data(), count, error)) {
      failed_ = true;
      const std::string line = "sound output stopped: " + error;
      if (log_ != nullptr)
        log_->Error(line);
      else
        std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

 private:
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  Log* log_ = nullptr;
  WaveFile wave_;
  Limiter limiter_{kRate};
  std::vector<float> frames_;
  int64_t rendered_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string& error) {
  auto backend = std::make_unique<OpenAlBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}

bool UseOpenAl(Engine& engine) {
  std::string error;
  auto backend = MakeOpenAlBackend(error);
  if (!backend) {
    engine.log().Error("audio: no sound device: " + error + "; the game goes on silent");
    return false;
  }
  engine.audio().SetBackend(std::move(backend));
  return true;
}

std::unique_ptr<AudioBackend> MakeOpenAlWaveBackend(const std::filesystem::path& file,
                                                    std::string& error, Log* log) {
  auto backend = std::make_unique<WaveBackend>();
  if (!backend->Open(file, error)) return nullptr;
  if (log != nullptr) backend->ReportTo(*log);
  return backend;
}

bool UseOpenAlWaveFile(Engine& engine, const std::filesystem::path& file) {
  std::string error;
  auto backend = std::make_unique<WaveBackend>();
  if (!backend->Open(file, error)) {
    engine.log().Error("sound output: " + error);
    return false;
  }
  backend->ReportTo(engine.log());
  engine.audio().SetBackend(std::move(backend));
  return true;
}

}  // namespace host
