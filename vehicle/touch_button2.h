#pragma once

#include "host/audio_source.h"
#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "shared/state.h"
#include "vehicle/hold_button.h"

// On-screen button: accelerate. It also plays the engine sound, layered in five speed bands
// of Speedometer.gkwh: below 40, 40 to 90, 90 to 135, 135 to 180 and from 180 km/h.
class TouchButton2 : public HoldButton<TouchButton2>, public shared::TouchButton2 {
 public:
  // audioSource and audioSource1 always play, pitched by speed; audioSource2 is band 1's,
  // audioSource3 to audioSource6 are the sounds of bands 2 to 5.
  SCENE_REF(host::AudioSource, audioSource);
  SCENE_REF(host::AudioSource, audioSource1);
  SCENE_REF(host::AudioSource, audioSource2);
  SCENE_REF(host::AudioSource, audioSource3);
  SCENE_REF(host::AudioSource, audioSource4);
  SCENE_REF(host::AudioSource, audioSource5);
  SCENE_REF(host::AudioSource, audioSource6);

  // Entry flags of bands 2 to 5: true until the speed enters the band, set again on leaving it.
  bool hallo = true;
  bool hallo3 = true;
  bool hallo4 = true;
  bool hallo5 = true;

  // One object per speed band, shown while the speed is in it.
  SCENE_OBJECT(ash1);
  SCENE_OBJECT(ash2);
  SCENE_OBJECT(ash3);
  SCENE_OBJECT(ash4);
  SCENE_OBJECT(ash5);

  void onStart() override;

 private:
  friend class HoldButton<TouchButton2>;
  void BeforeRamp();
  void WhileHeld();
  void WhileReleased();
  void AfterClamp();
};
