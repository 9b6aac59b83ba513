#pragma once

#include <string>

#include "host/component.h"

namespace host {

// A sound asset as scenes name it. A length of 0 means unknown: the clip plays until stopped.
struct AudioClip {
  std::string name;
  float length = 0;  // seconds at pitch 1
};

// A sound source on a scene object. Volume is clamped to [0, 1] and pitch to [-3, 3], the
// audio system's limits; the silent backend keeps these values and the playing state.
class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;

  void Play();
  void Stop();
  bool playing() const { return playing_; }
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p);

 private:
  void OnActiveChanged() override;
  bool playing_ = false;
  float volume_ = 1;
  float pitch_ = 1;
};

}  // namespace host
