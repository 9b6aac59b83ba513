/*
 * Tracks whether a source should be sounding: it follows play and stop calls and falls silent when
 * its object becomes inactive.
 */
#include "host/audio_source.h"

#include <algorithm>

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

void AudioSource::Play() {
  // An inactive source stays silent, as on a device.
  if (!object().activeInScene()) return;
  // A playing loop carries on undisturbed, while a source that does not loop counts another start,
  // which `playing_` alone would not show.
  if (playing_ && loop) return;
  playing_ = true;
  ++starts_;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::set_pitch(float p) { pitch_ = std::clamp(p, -3.0f, 3.0f); }

void AudioSource::OnAttached() {
  engine().audio().Add(*this);
  if (playsWhenActive) Play();
}

void AudioSource::OnDetached() { engine().audio().Remove(*this); }

void AudioSource::OnActiveChanged() {
  if (!object().activeInScene())
    playing_ = false;
  else if (playsWhenActive)
    Play();
}

}  // namespace host
