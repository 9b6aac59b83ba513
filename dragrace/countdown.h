#pragma once

#include "host/engine.h"
#include "host/ui.h"

class CarControllerPlayer;

// Holds the race controller for the start countdown, then lets it go.
class Countdown : public host::Behaviour {
 public:
  SCENE_REF(CarControllerPlayer, carController);
  SCENE_REF(host::Text, countdownText);
  int count = 3;
  float time = 4;  // seconds
  // A beep with each number shown and another, higher, at the go.
  host::AudioClip beepSound;
  host::AudioClip goSound;

  void onStart() override;
  void onFrame() override;

 private:
  void Beep(const host::AudioClip& clip);
};
