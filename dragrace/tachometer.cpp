/*
 * Turns the speed's share of the current gear's range into a needle angle and, from that angle,
 * decides whether to request the slipping sound. A shift up raises the top speed, so the needle
 * falls back at an unchanged speed.
 */
#include "dragrace/tachometer.h"

#include "dragrace/car_controller_player.h"
#include "dragrace/needle.h"
#include "dragrace/sound_controller.h"
#include "host/audio_source.h"
#include "host/random.h"

namespace {

// Degrees before the end of the sweep at which the slipping sound stops being asked for.
constexpr float kSlippageMargin = 40.0f;

// Takes one full turn off angles above 180, so 241 becomes -119 and compares correctly with
// maxAngle.
float AtMost180(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void Tachometer::onStart() { car = object().Get<CarControllerPlayer>(); }

void Tachometer::CalculateTacho(float, float) {}

float Tachometer::SweepAngle(float maxTransferSpeed, float currentSpeed) {
  return dragrace::Lerp(minAngle, maxAngle,
                        dragrace::InverseLerp(0.0f, maxTransferSpeed, currentSpeed));
}

void Tachometer::ShowArrowAngle(float maxTransferSpeed, float currentSpeed) {
  host::SceneObject* needle = arrow.get();
  if (needle == nullptr) return;
  float a = SweepAngle(maxTransferSpeed, currentSpeed);
  float angle = a;
  // At the limiter the needle trembles.
  if (currentSpeed >= maxTransferSpeed) angle = a - engine().Get<host::Random>().Range(-1.0f, 2.0f);
  dragrace::SetNeedleAngle(*needle, angle);
  // Uses the angle without the tremble. With maxAngle at -119 the limit is -79, reached at (117 +
  // 79) / 236, about 83% of the gear's top speed.
  if (AtMost180(a) >= maxAngle + kSlippageMargin && car)
    car->soundController->slippageSound->Play();
}

float Tachometer::GetArrowAngle(float maxTransferSpeed, float currentSpeed) const {
  return AtMost180(SweepAngle(maxTransferSpeed, currentSpeed));
}
