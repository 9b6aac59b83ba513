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
  SCENE_REF(SoundController, soundController);
  SCENE_REF(GameController, gameController);
  SCENE_REF(CarInfo, car);
  // In speed units: one unit moves the car 0.25 world units per second.
  float currentSpeed = 0;
  SCENE_REF(Tachometer, tachometer);
  SCENE_REF(Speedometer, speedometer);
  // Also holds the nitro tank.
  SCENE_REF(Nitrometer, nitrometer);
  SCENE_REF(CarPhysics, carPhysics);
  SCENE_REF(Gearbox, gearbox);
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
