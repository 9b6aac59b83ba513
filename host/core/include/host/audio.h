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
  // An interface sound (a click, a countdown beep, a jingle): flat, and heard also while the
  // listener volume silences the game, as on the pause panel and the mission screen.
  bool interface = false;
};

// Where the player hears from: usually the camera that draws the screen.
struct AudioListener {
  Vec3 position;
  Quat rotation;
};

class AudioSystem;

// Marks the object the player hears from (the scene's camera). Each frame the listener takes
// the place of the active one with the lowest `rank`; without any, it stays where it was put.
class Ears : public Component {
 public:
  float rank = 0;  // the camera's drawing depth: the first camera drawn is the one heard from

 private:
  void OnAttached() override;
  void OnDetached() override;
};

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

  // Volume of the interface sounds (OneShot::interface), which the listener volume does not
  // touch: the player's own volume setting, so that a player who turns the game down turns
  // its clicks down too. Clamped to [0, 1].
  float interfaceVolume() const { return interface_volume_; }
  void SetInterfaceVolume(float volume);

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

  // Hands the frame's state to the backend. The engine calls it at the end of every frame
  // with `clock`, the unscaled seconds since the host started (Time::unscaledTime), which is
  // what a recording renders up to. Without an argument it hands over the state again at the
  // last clock: nothing more is rendered and no one-shot plays twice.
  void Update(double clock);
  void Update() { Update(clock_); }
  // The unscaled seconds of the last hand-over.
  double clock() const { return clock_; }

  // Plays `clip` once as an interface sound (see OneShot::interface).
  void PlayInterfaceSound(const AudioClip& clip, float volume = 1, long frame = 0);

  // Every source in the scene, active or not, in the order they joined.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // For AudioSource: joining and leaving the scene.
  void Add(AudioSource& source) { sources_.push_back(&source); }
  void Remove(AudioSource& source);
  void Add(Ears& ears) { ears_.push_back(&ears); }
  void Remove(Ears& ears);

 private:
  void PlaceListener();

  float listener_volume_ = 1.0f;
  float interface_volume_ = 1.0f;
  AudioListener listener_;
  std::vector<AudioSource*> sources_;
  std::vector<Ears*> ears_;
  std::vector<OneShot> one_shots_;
  double clock_ = 0;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace host
