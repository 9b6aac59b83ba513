#include "host/audio_source.h"

#include <algorithm>

#include "host/scene_object.h"

namespace host {

void AudioSource::Play() {
  // An inactive source stays silent, as on a device.
  if (object().activeInScene()) playing_ = true;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::set_pitch(float p) { pitch_ = std::clamp(p, -3.0f, 3.0f); }

void AudioSource::OnActiveChanged() {
  if (!object().activeInScene()) playing_ = false;
}

}  // namespace host
