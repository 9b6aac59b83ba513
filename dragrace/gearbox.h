#pragma once

#include "host/engine.h"
#include "host/ui.h"

// The drag car's six gears, each with its top speed.
class Gearbox : public host::Behaviour {
 public:
  static constexpr int MAX_TRANSFER = 6;

  // Optional: shows the gear number after each shift.
  SCENE_REF(host::Text, transferText);
  int currentTransfer = 1;
  // Top speed of the current gear, in speed units.
  float maxTransferSpeed = 0;

  void onStart() override;

  void NextTransfer();
  void PreviousTransfer();
  // Looks up the current gear's top speed; a gear outside 1 to 6 keeps the last one.
  void CalculateTransferValues();

 private:
  void ShowTransfer();
};
