#pragma once

#include "host/engine.h"

class CarInfo;
class CarPhysics;
class GameController;
class Gearbox;
class Nitrometer;
class SoundController;
class Speedometer;
class Tachometer;

// The drag race controller: moves the car along +x by its speed, applies the arcade speed
// rules once per frame (not scaled by the frame time), feeds the gauges and sounds, takes gear
// and nitro commands and ends the race at the finish flag.
class CarControllerPlayer : public host::Behaviour {
 public:
  host::Ref<SoundController> soundController{"soundController"};
  host::Ref<GameController> gameController{"gameController"};
  host::Ref<CarInfo> car{"car"};
  // In speed units: one unit moves the car 0.25 world units per second.
  float currentSpeed = 0;
  host::Ref<Tachometer> tachometer{"tachometer"};
  host::Ref<Speedometer> speedometer{"speedometer"};
  // Also holds the nitro tank.
  host::Ref<Nitrometer> nitrometer{"nitrometer"};
  host::Ref<CarPhysics> carPhysics{"carPhysics"};
  host::Ref<Gearbox> gearbox{"gearbox"};
  bool isNitro = false;
  bool isFinished = false;

  void onCreate() override;
  void onFrame() override;
  void onTriggerEntry(const host::Contact& contact) override;

  // Race-screen buttons; they work during the countdown too, and not after the finish.
  void EnableNitro();
  void NextGear();
  void PreviousGear();

  float GetCurrentSpeed() const { return currentSpeed; }

 private:
  void Coast();
  void Accelerate();
  void Brake();
};
