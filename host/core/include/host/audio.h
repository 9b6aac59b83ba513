#pragma once

namespace host {

// The audio system as a whole. Volumes are linear gains: 0 is silent, 1 is full.
class AudioSystem {
 public:
  // Master volume of everything the listener hears; values are clamped to [0, 1].
  float listenerVolume() const { return listener_volume_; }
  void SetListenerVolume(float volume);

 private:
  float listener_volume_ = 1.0f;
};

}  // namespace host
