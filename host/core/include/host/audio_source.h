#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/component.h"

namespace host {

// A sound asset as scenes name it: mono samples made by code, or only a name (the silent
// backend plays a named clip all the same). A length of 0 means unknown: the clip plays until
// stopped.
struct AudioClip {
  AudioClip() = default;
  AudioClip(std::string clip_name, float seconds = 0)
      : name(std::move(clip_name)), length(seconds) {}

  std::string name;
  float length = 0;  // seconds at pitch 1
  // Mono samples in [-1, 1], `sampleRate` a second; empty for a clip that is only named.
  std::shared_ptr<const std::vector<float>> samples;
  int sampleRate = 44100;
};

// A sound source on a scene object, heard from its object's world position. Volume is clamped
// to [0, 1] and pitch to [-3, 3], the audio system's limits; the silent backend keeps these
// values and the playing state.
class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  // Heard from its object's position (louder near the listener); false plays it flat, as
  // interface sounds are.
  bool positional = true;
  // The mix's own shaping on top of the pitch and volume that scripts set and read back: an
  // engine's revs inside its gear, its load, a squeal by the wheels' slip. 1 leaves the
  // script's value as it is; typical pitch scales 0.5 to 2, volume scales 0 to 1.
  float pitchScale = 1;
  float volumeScale = 1;
  // Plays whenever its object becomes active in the scene (also a copy made of a template):
  // a traffic car's engine runs while the car is out.
  bool playsWhenActive = false;
  // An interface sound (a panel's jingle): heard also while the listener volume silences the
  // game, as OneShot::interface.
  bool interface = false;

  // Starts the clip from its beginning. A looping source that is playing already goes on
  // undisturbed, so a play request repeated every frame keeps one sound going.
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p);

  // For audio backends: counts the starts from the beginning, so a restart is seen even where
  // the source never stopped; and tells the source that its clip played to the end.
  uint32_t starts() const { return starts_; }
  void ClipEnded() { playing_ = false; }

 private:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;
  bool playing_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  uint32_t starts_ = 0;
};

}  // namespace host
