/*
 * Keeps a car's controls, engine sound and wheels in step with its state. Enter, Leave and
 * SetEngine store their flag first and then call Apply, which reads the state to switch the
 * control behaviours and the sound. While driven() is false, onPhysicsStep overrides the torques
 * of the wheels that onCreate gathered.
 */
#include "host/vehicle/vehicle.h"

#include "host/engine.h"
#include "host/physics.h"
#include "host/scene_object.h"

namespace host::vehicle {

float Vehicle::speedKmh() const {
  const RigidBody* body = object().Get<RigidBody>();
  // Metres per second to km/h: a velocity of length 10 gives 36. Without a body the speed reads 0.
  return body != nullptr ? Length(body->velocity()) * 3.6f : 0.0f;
}

void Vehicle::onCreate() {
  wheels_.clear();
  for (WheelCollider* w : object().FindAllInSubtree<WheelCollider>(true)) wheels_.emplace_back(*w);
  Apply();
}

void Vehicle::Enter() {
  occupied_ = true;
  Apply();
}

void Vehicle::Leave() {
  occupied_ = false;
  Apply();
}

void Vehicle::SetEngine(bool running) {
  const AudioClip& sound = running ? startSound : stopSound;
  // Compares with the old flag, so it must run before the assignment below: a second
  // SetEngine(true) in a row plays no second start sound.
  if (running != engine_running_ && sound.samples)
    engine().audio().PlayOneShot(sound, object().position(), 1, engine().time().frameCount);
  engine_running_ = running;
  Apply();
}

void Vehicle::Apply() {
  for (const Ref<Behaviour>& b : controls)
    if (Behaviour* behaviour = b.get()) behaviour->set_enabled(driven());
  if (AudioSource* sound = engineSound.get()) {
    // Checking playing() lets Apply run again, as on Enter with the engine already on, without
    // restarting the sound.
    if (engine_running_ && !sound->playing())
      sound->Play();
    else if (!engine_running_ && sound->playing())
      sound->Stop();
  }
}

void Vehicle::onPhysicsStep() {
  // The controls are off: whatever they last gave the wheels must not keep pushing the car.
  if (driven()) return;
  for (const Ref<WheelCollider>& w : wheels_) {
    if (WheelCollider* wheel = w.get()) {
      wheel->motorTorque = 0;
      wheel->brakeTorque = parkingBrake;
    }
  }
}

}  // namespace host::vehicle
