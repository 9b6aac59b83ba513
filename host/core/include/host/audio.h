#pragma once

#include <memory>
#include <vector>

#include "host/audio_source.h"
#include "host/math.h"

namespace host {

// A clip started once at a world position, then forgotten.
struct OneShot {
  AudioClip clip;
  Vec3 position;
  float volume = 1;
  long frame = 0;  // the frame it was played in
};

// Where the player hears from: usually the camera that draws the screen.
struct AudioListener {
  Vec3 position;
  Quat rotation;
};

class AudioSystem;

// How the audio system reaches a sound device. The silent default keeps no device at all.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // "openal", "silent".
  virtual const char* name() const = 0;
  // Once a frame: brings what is heard in line with the sources, the listener, the master
  // volume and the one-shots started since the last call. A source whose clip has played to
  // its end is told so (AudioSource::ClipEnded).
  virtual void Update(AudioSystem& system, std::vector<OneShot> one_shots) = 0;
};

// The audio system as a whole. Volumes are linear gains: 0 is silent, 1 is full.
class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Master volume of everything the listener hears; values are clamped to [0, 1].
  float listenerVolume() const { return listener_volume_; }
  void SetListenerVolume(float volume);

  const AudioListener& listener() const { return listener_; }
  void SetListener(const AudioListener& listener) { listener_ = listener; }

  // Plays `clip` once at `position` (world units) at `volume` (0 to 1), with no source to
  // keep; nothing is heard on the silent backend. `frame` is the frame it was asked in.
  void PlayOneShot(const AudioClip& clip, Vec3 position, float volume = 1, long frame = 0);
  // The one-shots asked for since the backend last took them (tests listen here).
  const std::vector<OneShot>& oneShots() const { return one_shots_; }

  // Replaces the backend; nullptr puts the silent one back.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Hands the frame's state to the backend (the real loop calls it after each frame).
  void Update();

  // Every source in the scene, active or not, in the order they joined.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // For AudioSource: joining and leaving the scene.
  void Add(AudioSource& source) { sources_.push_back(&source); }
  void Remove(AudioSource& source);

 private:
  float listener_volume_ = 1.0f;
  AudioListener listener_;
  std::vector<AudioSource*> sources_;
  std::vector<OneShot> one_shots_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace host
