#pragma once

#include "host/audio_source.h"
#include "host/engine.h"

// The car-sound test rig: while the primary pointer button is held, the engine sound climbs
// through its pitches and cross-fades its layers.
class testsound : public host::Behaviour {
 public:
  int zahl1 = 0;       // frames counted while held
  bool hallo = false;  // the primary pointer button is held
  SCENE_REF(host::AudioSource, audioSource);
  SCENE_REF(host::AudioSource, audioSource1);
  SCENE_REF(host::AudioSource, audioSource2);

  void onFrame() override;

 private:
  void Ramp();
};
