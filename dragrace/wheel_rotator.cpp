#include "dragrace/wheel_rotator.h"

#include "dragrace/car_controller_player.h"

namespace {

// Degrees per frame for one speed unit; per frame, like the speed rules.
constexpr float kDegreesPerSpeed = 0.3f;

}  // namespace

void WheelRotator::onStart() { car = object().Get<CarControllerPlayer>(); }

void WheelRotator::onFrame() {
  for (host::ObjectRef& wheel : wheels) {
    CarControllerPlayer* controller = car.get();
    if (controller == nullptr) continue;
    float degrees = controller->GetCurrentSpeed() * kDegreesPerSpeed;
    // About the wheel's own axle.
    wheel->SetLocalRotation(wheel->localRotation() *
                            host::Quat::AngleAxis(degrees, host::Vec3::Right()));
  }
}
