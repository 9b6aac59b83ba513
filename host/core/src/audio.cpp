#include "host/audio.h"

#include <algorithm>

namespace host {

void AudioSystem::SetListenerVolume(float volume) {
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace host
