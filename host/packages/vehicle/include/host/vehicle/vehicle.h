#pragma once

#include <vector>

#include "host/audio_source.h"
#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"
#include "host/wheel_collider.h"

namespace host::vehicle {

// A car that the scene controller's player can get into. It sits on the car's root object,
// next to the rigid body. While someone drives it with the engine running, its `controls` (the
// car's own driving behaviours) are enabled; otherwise they are disabled and the car stands with
// no drive torque and its parking brake on every wheel.
class Vehicle : public Behaviour {
 public:
  // The behaviours that drive the car from the input.
  std::vector<Ref<Behaviour>> controls;
  // Plays while the engine runs (optional).
  SCENE_REF(AudioSource, engineSound);
  // Played once at the car as the engine starts and as it stops (optional).
  AudioClip startSound;
  AudioClip stopSound;
  // Where a driver who gets out is put, in the car's own space: beside the driver's door.
  Vec3 exitPoint{-1.8f, 0, 0};
  // The chase camera's place behind the car and the point it looks at, car space.
  Vec3 chasePoint{0, 2.3f, -6.5f};
  Vec3 chaseLookAt{0, 1, 1.5f};
  // The cockpit camera: the driver's eyes, looking along the car.
  Vec3 cockpitPoint{-0.35f, 1.1f, 0.1f};
  // Brake torque on every wheel while nobody drives with the engine on.
  float parkingBrake = 2000;

  bool occupied() const { return occupied_; }
  bool engineRunning() const { return engine_running_; }
  // The car's speed in km/h (its body's, 0 without one).
  float speedKmh() const;

  // Called by the scene controller.
  void Enter();
  void Leave();
  void SetEngine(bool running);

  void onCreate() override;
  void onPhysicsStep() override;

 private:
  void Apply();
  bool driven() const { return occupied_ && engine_running_; }

  std::vector<Ref<WheelCollider>> wheels_;
  bool occupied_ = false;
  bool engine_running_ = false;
};

}  // namespace host::vehicle
