#pragma once

#include "host/audio_source.h"
#include "host/engine.h"

// The drag car's five sounds; each operation is one play or stop request.
class SoundController : public host::Behaviour {
 public:
  host::Ref<host::AudioSource> gearSound{"gearSound"};
  host::Ref<host::AudioSource> engineSound{"engineSound"};
  host::Ref<host::AudioSource> nitroSound{"nitroSound"};
  host::Ref<host::AudioSource> slippageSound{"slippageSound"};
  host::Ref<host::AudioSource> brakingSound{"brakingSound"};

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
