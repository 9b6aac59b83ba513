#pragma once

#include "host/audio_source.h"
#include "host/engine.h"

// The drag car's five sounds; each operation is one play or stop request.
class SoundController : public host::Behaviour {
 public:
  SCENE_REF(host::AudioSource, gearSound);
  SCENE_REF(host::AudioSource, engineSound);
  SCENE_REF(host::AudioSource, nitroSound);
  SCENE_REF(host::AudioSource, slippageSound);
  SCENE_REF(host::AudioSource, brakingSound);

  void GearPlay() { gearSound->Play(); }
  void StartEnginePlay() { engineSound->Play(); }
  void StopEnginePlay() { engineSound->Stop(); }
  // Engine pitch of gears 1 to 6; any other gear keeps the pitch.
  void ChangeEnginePitch(int gear);
  void NitroPlay() { nitroSound->Play(); }
  void NitroStop() { nitroSound->Stop(); }
  void SlippagePlay() { slippageSound->Play(); }
  void SlippageStop() { slippageSound->Stop(); }
  void FlipStop() { slippageSound->Stop(); }
  void BrakingPlay() { brakingSound->Play(); }
  void BrakingStop() { brakingSound->Stop(); }
};
