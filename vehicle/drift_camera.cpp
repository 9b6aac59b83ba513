/*
 * Places the camera from whichever of the three callbacks the options enable, by default the
 * physics step. Each stores its own time step in step_ before calling UpdateCamera, which reads it
 * from there. The rig targets must be set before the first update, as they are dereferenced
 * unchecked.
 */
#include "vehicle/drift_camera.h"

#include <algorithm>

void DriftCamera::onFrame() {
  const host::Input& input = engine().Get<host::Input>();
  if (input.KeyWentDown(advancedOptions.switchViewKey)) m_ShowingSideView = !m_ShowingSideView;
  step_ = engine().time().frameTime;
  if (back_licht_steurung) {
    m_ShowingSideView = !m_ShowingSideView;
    UpdateCamera();
    back_licht_steurung = false;
    engine().log().Debug("hallo");
  }
  if (advancedOptions.updateCameraInUpdate) UpdateCamera();
}

void DriftCamera::onPhysicsStep() {
  if (!advancedOptions.updateCameraInFixedUpdate) return;
  step_ = engine().time().physicsStep;
  UpdateCamera();
}

void DriftCamera::onAfterFrame() {
  if (!advancedOptions.updateCameraInLateUpdate) return;
  step_ = engine().time().frameTime;
  UpdateCamera();
}

// At smoothing 6, a step of 0.02 s covers 12% of the remaining distance. The clamp stops long
// steps from overshooting the target.
void DriftCamera::Follow(float dt) {
  host::SceneObject& c = object();
  const host::Vec3 at = c.position();
  c.SetPosition(at + (positionTarget->position() - at) * std::clamp(dt * smoothing, 0.0f, 1.0f));
  c.LookAt(lookAtTarget->position());
}

void DriftCamera::UpdateCamera() {
  host::SceneObject& c = object();
  const float dt = step_;
  if (driftcar_static) {
    c.SetPosition(lookAtTarget->position());
    c.SetRotation(lookAtTarget->rotation());
  }
  if (!driftcar_static) Follow(dt);
  if (m_ShowingSideView) {
    c.SetPosition(sideView->position());
    c.SetRotation(sideView->rotation());
  } else {
    Follow(dt);
  }
}
