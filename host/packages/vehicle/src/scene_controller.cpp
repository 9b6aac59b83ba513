#include "host/vehicle/scene_controller.h"

#include <cmath>
#include <limits>

#include "host/engine.h"
#include "host/render/renderer.h"
#include "host/vehicle/walker.h"

namespace host::vehicle {
namespace {

// The rotation whose forward points along `direction`, level (no roll).
Quat LookAlong(Vec3 direction) {
  const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  const float yaw = std::atan2(direction.x, direction.z) * kRadToDeg;
  const float pitch = std::atan2(-direction.y, flat) * kRadToDeg;
  return Quat::Euler(pitch, yaw, 0);
}

// The walking camera's place behind and above the player's head.
constexpr Vec3 kWalkingCamera{0, 2.2f, -3.5f};
constexpr Vec3 kWalkingLookAt{0, 1.5f, 1};

}  // namespace

float SceneController::horizontalInput() const {
  if (touchScreen) return rightButton.value() - leftButton.value();
  return engine().Get<Input>().Axis("Horizontal");
}

float SceneController::verticalInput() const {
  if (touchScreen) return upButton.value() - downButton.value();
  return engine().Get<Input>().Axis("Vertical");
}

void SceneController::onStart() {
  // A scene starts running, whatever the one before left the clock at.
  engine().time().timeScale = 1;
  // The walking player looks around with the mouse ("Mouse X"); the pointer stays free for the
  // interface (the window captures it only while the right button is held).
  engine().Get<Renderer>().cursor.locked = true;
  if (orbitCamera) orbitCamera->SetActiveFlag(false);
  SetView(CameraView::kWalking);
}

void SceneController::onFrame() {
  Input& input = engine().Get<Input>();
  if (input.KeyWentDown(pauseKey)) TogglePause();
  if (input.KeyWentDown(reloadKey)) {
    ReloadScene();
    return;
  }
  if (paused_) return;

  Vehicle* car = vehicle();
  if (car == nullptr) {
    if (player && player->activeInScene()) {
      if (Walker* walker = player->Get<Walker>())
        walker->Walk(horizontalInput(), verticalInput(), input.Axis("Mouse X"),
                     engine().time().frameTime);
    }
    if (input.KeyWentDown(enterExitKey)) EnterNearest();
    return;
  }
  if (touchScreen) {
    // The cars' controllers read the host's axes; the buttons speak through them.
    input.SetAnalogAxis("Horizontal", horizontalInput());
    input.SetAnalogAxis("Vertical", verticalInput());
  }
  if (input.KeyWentDown(startEngineKey)) ToggleEngine();
  if (input.KeyWentDown(switchCamerasKey)) SwitchCamera();
  if (input.KeyWentDown(enterExitKey) || leaving_) LeaveVehicle();
}

void SceneController::onAfterFrame() {
  PlaceCamera(engine().time().frameTime, !camera_placed_);
  camera_placed_ = true;
}

Vehicle* SceneController::NearestVehicle() const {
  if (!player) return nullptr;
  const Vec3 at = player->position();
  Vehicle* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (SceneObject* root : engine().rootObjects()) {
    for (Vehicle* v : root->FindAllInSubtree<Vehicle>()) {
      const float d = Distance(v->object().position(), at);
      if (d <= enterDistance && d < best) {
        best = d;
        nearest = v;
      }
    }
  }
  return nearest;
}

void SceneController::EnterNearest() {
  if (vehicle() != nullptr || !player || !player->activeInScene()) return;
  Vehicle* car = NearestVehicle();
  if (car == nullptr) return;
  driving_ = *car;
  player->SetActiveFlag(false);
  car->Enter();
  SetView(CameraView::kChase);
  camera_placed_ = false;
}

void SceneController::LeaveVehicle() {
  Vehicle* car = vehicle();
  if (car == nullptr) return;
  if (car->speedKmh() > maxExitSpeed) {
    // A press is never lost: the car stops under its parking brake, then the driver gets out.
    if (!leaving_) car->SetEngine(false);
    leaving_ = true;
    return;
  }
  leaving_ = false;
  car->Leave();
  if (touchScreen) {
    Input& input = engine().Get<Input>();
    input.SetAnalogAxis("Horizontal", 0);
    input.SetAnalogAxis("Vertical", 0);
  }
  driving_ = nullptr;
  if (player) {
    player->SetActiveFlag(true);
    const SceneObject& c = car->object();
    if (Walker* walker = player->Get<Walker>())
      walker->PlaceAt(c.PointToWorld(car->exitPoint), c.eulerAngles().y);
    else
      player->SetPosition(c.PointToWorld(car->exitPoint));
  }
  SetView(CameraView::kWalking);
  camera_placed_ = false;
}

void SceneController::ToggleEngine() {
  Vehicle* car = vehicle();
  if (car == nullptr) return;
  leaving_ = false;  // starting the engine again means staying in
  car->SetEngine(!car->engineRunning());
}

void SceneController::SwitchCamera() {
  if (vehicle() == nullptr) return;
  switch (view_) {
    case CameraView::kChase:
      SetView(CameraView::kCockpit);
      break;
    case CameraView::kCockpit:
      SetView(orbitCamera ? CameraView::kOrbit : CameraView::kChase);
      break;
    default:
      SetView(CameraView::kChase);
      break;
  }
  camera_placed_ = false;
}

void SceneController::TogglePause() {
  paused_ = !paused_;
  engine().time().timeScale = paused_ ? 0.0f : 1.0f;
}

void SceneController::ReloadScene() {
  paused_ = false;
  engine().time().timeScale = 1;
  engine().LoadScene(engine().activeSceneIndex());
}

void SceneController::BackToMenu() {
  if (menuScene < 0) return;
  paused_ = false;
  engine().time().timeScale = 1;
  engine().LoadScene(menuScene);
}

void SceneController::SetView(CameraView view) {
  view_ = view;
  const bool orbit = view == CameraView::kOrbit;
  if (orbitCamera) orbitCamera->SetActiveFlag(orbit);
  if (cameraRig) cameraRig->SetActiveFlag(!orbit);
}

void SceneController::PlaceCamera(float seconds, bool snap) {
  if (!cameraRig || view_ == CameraView::kOrbit) return;
  SceneObject& rig = *cameraRig;
  Vec3 place, look;
  if (Vehicle* car = vehicle()) {
    const SceneObject& c = car->object();
    if (view_ == CameraView::kCockpit) {
      rig.SetPosition(c.PointToWorld(car->cockpitPoint));
      rig.SetRotation(c.rotation());
      return;
    }
    place = c.PointToWorld(car->chasePoint);
    look = c.PointToWorld(car->chaseLookAt);
  } else if (player) {
    place = player->PointToWorld(kWalkingCamera);
    look = player->PointToWorld(kWalkingLookAt);
  } else {
    return;
  }
  // The chase lags a little behind the car; at a view change it jumps into place.
  const float follow = snap ? 1.0f : 1.0f - std::exp(-chaseStiffness * seconds);
  const Vec3 at = rig.position() + (place - rig.position()) * follow;
  rig.SetPosition(at);
  if (Length(look - at) > 0) rig.SetRotation(LookAlong(look - at));
}

}  // namespace host::vehicle
