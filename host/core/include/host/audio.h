#pragma once

#include <vector>

#include "host/audio_source.h"
#include "host/math.h"

namespace host {

// A sound played once at a world position, as the audio system was asked for it.
struct OneShot {
  AudioClip clip;
  Vec3 position;
  float volume = 1;
  long frame = 0;  // the frame it was played in
};

// The audio system as a whole. Volumes are linear gains: 0 is silent, 1 is full.
class AudioSystem {
 public:
  // Master volume of everything the listener hears; values are clamped to [0, 1].
  float listenerVolume() const { return listener_volume_; }
  void SetListenerVolume(float volume);

  // Plays `clip` once at `position` (world units) with `volume` (0 to 1), then forgets it.
  // The silent backend keeps the last plays so that tests can hear them.
  void PlayOneShot(const AudioClip& clip, Vec3 position, float volume = 1, long frame = 0);
  const std::vector<OneShot>& oneShots() const { return one_shots_; }

 private:
  float listener_volume_ = 1.0f;
  std::vector<OneShot> one_shots_;
};

}  // namespace host
