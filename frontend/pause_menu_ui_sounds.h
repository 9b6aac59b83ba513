#pragma once

#include "host/audio_source.h"
#include "host/engine.h"
#include "host/pointer.h"

// A short interface sound when the pointer enters a pause-menu control; it plays also while
// time stands still.
class PauseMenuUISounds : public host::Behaviour {
 public:
  host::AudioClip Sound;

  // The tag of the camera the player looks through.
  static constexpr const char* kMainCameraTag = "MainCamera";

  void onPointerEnter(const host::PointerEvent&) override { Play(); }
  void Play();
};
