#include "dragrace/car_controller_player.h"

#include "dragrace/car_info.h"
#include "dragrace/car_physics.h"
#include "dragrace/game_controller.h"
#include "dragrace/gearbox.h"
#include "dragrace/nitrometer.h"
#include "dragrace/sound_controller.h"
#include "dragrace/speedometer.h"
#include "dragrace/tachometer.h"
#include "host/input.h"
#include "host/physics.h"

namespace {

// World units per second for one speed unit.
constexpr float kUnitsPerSpeed = 0.25f;

}  // namespace

void CarControllerPlayer::onCreate() {
  host::SceneObject& self = object();
  car = self.Get<CarInfo>();
  tachometer = self.Get<Tachometer>();
  speedometer = self.Get<Speedometer>();
  nitrometer = self.Get<Nitrometer>();
  carPhysics = self.Get<CarPhysics>();
  gearbox = self.Get<Gearbox>();
  soundController = self.FindInSubtree<SoundController>();
  soundController->StartEnginePlay();
}

void CarControllerPlayer::onFrame() {
  const float dt = engine().time().frameTime;
  soundController->ChangeEnginePitch(gearbox->currentTransfer);

  // Movement uses the speed from before this frame's changes.
  host::SceneObject& self = object();
  self.SetPosition(self.position() + host::Vec3{currentSpeed * dt * kUnitsPerSpeed, 0, 0});
  Coast();

  tachometer->CalculateTacho(gearbox->maxTransferSpeed, currentSpeed);
  tachometer->ShowArrowAngle(gearbox->maxTransferSpeed, currentSpeed);
  speedometer->ShowArrowAngle(currentSpeed);

  // Nitro burns until the tank is empty; only this check ends it.
  if (nitrometer->CurrentNitro > 0 && isNitro) {
    nitrometer->CalculateNitro();
  } else {
    isNitro = false;
    soundController->NitroStop();
  }
  nitrometer->ShowArrowAngle();

  if (isFinished) {
    // Silences the tachometer's slipping request of this same frame.
    soundController->SlippageStop();
    Brake();
    return;
  }

  auto& input = engine().Get<host::Input>();
  if (input.KeyHeld(host::Key::kLeftShift)) {
    isNitro = true;
    soundController->NitroPlay();
  }
  Accelerate();

  // One shift per frame; up wins.
  if (input.KeyWentDown(host::Key::kUpArrow)) {
    soundController->GearPlay();
    gearbox->NextTransfer();
    return;
  }
  if (input.KeyWentDown(host::Key::kDownArrow)) {
    soundController->GearPlay();
    gearbox->PreviousTransfer();
  }
}

void CarControllerPlayer::Coast() {
  const float top = gearbox->maxTransferSpeed;
  const auto gear = static_cast<float>(gearbox->currentTransfer);
  if (currentSpeed > 0 && currentSpeed > top) {
    // Above the gear's top speed the pull-back shrinks with the gear: none at all in gear 6.
    currentSpeed = currentSpeed + (gear * -3.5f + 21.0f) * -0.035f;
  } else if (currentSpeed > 0) {
    currentSpeed = currentSpeed - 0.025f;
  } else {
    currentSpeed = 0;
  }
}

void CarControllerPlayer::Accelerate() {
  const float top = gearbox->maxTransferSpeed;
  const float base = car->Power / car->Mass * 10.0f;
  const float divisor = static_cast<float>(gearbox->currentTransfer) * car->GearSpeedRetention;
  if (isNitro && currentSpeed < top) {
    // Nitro only helps below the gear's top speed.
    if (currentSpeed < car->MaxSpeed)
      currentSpeed = currentSpeed + (base * car->NitroPower + car->Acceleration / 200.0f) / divisor;
    carPhysics->RotateNitro();
    return;
  }
  if (currentSpeed < car->MaxSpeed)
    currentSpeed = currentSpeed + (base + car->Acceleration / 200.0f) / divisor;
  if (isNitro) return;
  if (currentSpeed < top - 5.0f)
    carPhysics->RotateDriving();
  else
    carPhysics->Rotate(0);
}

void CarControllerPlayer::Brake() {
  if (currentSpeed > 0) {
    currentSpeed = currentSpeed + car->Braking / -100.0f;
    carPhysics->RotateBraking();
  } else if (currentSpeed == 0) {
    carPhysics->Rotate(0);
    soundController->BrakingStop();
  }
  // Slightly below zero: the next frame's coasting settles it at 0.
}

void CarControllerPlayer::onTriggerEntry(const host::Contact& contact) {
  if (contact.other.tag() != "Flag") return;
  isFinished = true;
  soundController->StopEnginePlay();
  soundController->BrakingPlay();
  gameController->ShowGameOverPanel();
  carPhysics->RotateBraking();
}

void CarControllerPlayer::EnableNitro() {
  if (isFinished) return;
  // The tank is not checked here: the next race step ends nitro when it is empty.
  isNitro = true;
  soundController->NitroPlay();
  carPhysics->RotateNitro();
}

void CarControllerPlayer::NextGear() {
  if (isFinished) return;
  soundController->GearPlay();
  gearbox->NextTransfer();
}

void CarControllerPlayer::PreviousGear() {
  if (isFinished) return;
  soundController->GearPlay();
  gearbox->PreviousTransfer();
}
