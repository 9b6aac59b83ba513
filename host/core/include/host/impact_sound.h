#pragma once

#include "host/audio_source.h"
#include "host/component.h"
#include "host/math.h"

namespace host {

// The sound its object makes when it hits something or is hit: a one-shot at the contact, the
// louder the harder. The hit's strength is the larger of the contact's relative speed and the
// change of the object's own body's velocity over the step (units per second).
class ImpactSound : public Behaviour {
 public:
  AudioClip clip;
  float quietest = 2;  // a hit below this speed makes no sound
  float loudest = 18;  // and from this speed on it plays at full volume
  // Hits closer together than this (seconds) after a sounded one stay quiet: a body that
  // scrapes along a wall touches again every step.
  float interval = 0.3f;
  // Also sounds when it enters a trigger volume or one is entered (a splash in the sea),
  // at `triggerVolume`.
  bool onTriggers = false;
  float triggerVolume = 1;

  // The volume a hit of `speed` plays at: 0 below `quietest`, 1 from `loudest`.
  float VolumeOf(float speed) const;

  void onPhysicsStep() override;
  void onCollision(const Contact& contact) override;
  void onTriggerEntry(const Contact& contact) override;

 private:
  void Sound(float volume);
  Vec3 velocity_before_;
  double last_ = -1e9;
};

}  // namespace host
