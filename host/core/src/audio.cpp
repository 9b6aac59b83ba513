#include "host/audio.h"

#include <algorithm>

namespace host {

void AudioSystem::SetListenerVolume(float volume) {
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::PlayOneShot(const AudioClip& clip, Vec3 position, float volume, long frame) {
  // Only the recent plays matter to a listener; keep the record short.
  constexpr size_t kKept = 64;
  if (one_shots_.size() >= kKept) one_shots_.erase(one_shots_.begin());
  one_shots_.push_back({clip, position, std::clamp(volume, 0.0f, 1.0f), frame});
}

}  // namespace host
