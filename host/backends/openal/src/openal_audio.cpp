#include "host_openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
      error = "alcCreateContext failed with error " + std::to_string(alcGetError(device_));
      return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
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
    alListenerf(AL_GAIN, system.listenerVolume());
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
  };

  // The buffer of a clip, made on first use; 0 for a clip without samples.
  ALuint BufferOf(const AudioClip& clip) {
    if (!clip.samples || clip.samples->empty()) return 0;
    auto it = buffers_.find(clip.samples.get());
    if (it != buffers_.end()) return it->second.id;
    std::vector<int16_t> pcm(clip.samples->size());
    std::transform(clip.samples->begin(), clip.samples->end(), pcm.begin(), [](float s) {
      return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                 clip.sampleRate);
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
    alSourcef(v.source, AL_GAIN, s.volume());
    alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(v.source, AL_MAX_DISTANCE, kMaxDistance);
    ALfloat at[3] = {0, 0, 0};
    if (s.positional) ToAl(s.object().position(), at);
    alSourcei(v.source, AL_SOURCE_RELATIVE, s.positional ? AL_FALSE : AL_TRUE);
    alSourcefv(v.source, AL_POSITION, at);
    // Backwards play is not offered: a negative pitch sounds as its size.
    const float pitch = std::abs(s.pitch());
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
    std::erase_if(shots_, [](const Shot& s) {
      ALint state = AL_STOPPED;
      alGetSourcei(s.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) return false;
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
      alSourcef(source, AL_GAIN, shot.volume);
      alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
      alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
      ALfloat at[3];
      ToAl(shot.position, at);
      alSourcefv(source, AL_POSITION, at);
      alSourcePlay(source);
      shots_.push_back({source});
    }
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::unordered_map<const std::vector<float>*, Buffer> buffers_;
  std::unordered_map<uint64_t, Voice> voices_;
  std::vector<Shot> shots_;
  long pass_ = 0;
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

}  // namespace host
