/*
 * Sets the engine sound's pitch from a table indexed by gear - 1, so gear 5 plays at 0.8.
 */
#include "dragrace/sound_controller.h"

#include <array>

void SoundController::ChangeEnginePitch(int gear) {
  static constexpr std::array<float, 6> kPitchByGear{0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f};
  if (gear < 1 || gear > static_cast<int>(kPitchByGear.size())) return;
  engineSound->set_pitch(kPitchByGear[gear - 1]);
}
