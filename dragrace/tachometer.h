#pragma once

#include "host/engine.h"
#include "host/process_state.h"

class CarControllerPlayer;

// Rev counter of the drag car: where the speed lies within the current gear's range.
class Tachometer : public host::Behaviour {
 public:
  // Optional: without a needle the gauge shows nothing.
  SCENE_OBJECT(arrow);
  float CurrentTacho = 0;
  // The race controller on the same object, for its slippage sound.
  SCENE_REF(CarControllerPlayer, car);

  static inline host::Static<float> minAngle{117.0f};   // at standstill
  static inline host::Static<float> maxAngle{-119.0f};  // at the gear's top speed

  void onStart() override;

  // Kept for the race controller, which calls it every frame; the gauge needs no state.
  void CalculateTacho(float maxTransferSpeed, float currentSpeed);
  // Turns the needle; at the gear's top speed it trembles, and while the needle is short of
  // the end of its sweep the wheels are heard slipping.
  void ShowArrowAngle(float maxTransferSpeed, float currentSpeed);
  // The needle angle without the tremble, at most 180.
  float GetArrowAngle(float maxTransferSpeed, float currentSpeed) const;
  float GetMaxAngle() const { return maxAngle; }

 private:
  static float SweepAngle(float maxTransferSpeed, float currentSpeed);
};
