/*
 * Plays a sound when the object hits something, louder for a harder hit. onPhysicsStep keeps the
 * body's velocity so that onCollision can measure how far it has changed since; Sound then limits
 * how often the clip plays.
 */
#include "host/impact_sound.h"

#include <algorithm>

#include "host/engine.h"
#include "host/physics.h"
#include "host/scene_object.h"

namespace host {

float ImpactSound::VolumeOf(float speed) const {
  if (speed < quietest) return 0;
  if (loudest <= quietest) return 1;
  // A gentle start: a hit twice as hard as the quietest is well under half as loud.
  const float t = std::clamp((speed - quietest) / (loudest - quietest), 0.0f, 1.0f);
  // With quietest 2 and loudest 10, a speed of 4 gives t 0.25 and volume 0.3625; a speed of 2
  // gives 0.15.
  return 0.15f + 0.85f * t;
}

void ImpactSound::onPhysicsStep() {
  if (const RigidBody* body = object().Get<RigidBody>()) velocity_before_ = body->velocity();
}

void ImpactSound::onCollision(const Contact& contact) {
  float speed = Length(contact.relativeVelocity);
  if (const RigidBody* body = object().Get<RigidBody>(); body && !body->isKinematic())
    speed = std::max(speed, Length(body->velocity() - velocity_before_));
  Sound(VolumeOf(speed));
}

void ImpactSound::onTriggerEntry(const Contact&) {
  if (onTriggers) Sound(triggerVolume);
}

void ImpactSound::Sound(float volume) {
  if (volume <= 0 || !clip.samples) return;
  Engine& host = engine();
  const double now = host.time().time;
  // Silent hits return before this, so they do not hold back the next sound.
  if (now - last_ < interval) return;
  last_ = now;
  host.audio().PlayOneShot(clip, object().position(), volume, host.time().frameCount);
}

}  // namespace host
