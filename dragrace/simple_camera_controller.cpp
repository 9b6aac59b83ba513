#include "dragrace/simple_camera_controller.h"

void SimpleCameraController::onFrame() {
  host::SceneObject& car = *player;
  if (car.position().x < 0) return;
  object().SetParent(&car, /*keep_world_pose=*/true);
  // Attach once: the camera needs no controller after that.
  engine().Destroy(*this);
}
