/*
 * Each frame updates the drag flag from button 0 first and then turns by that frame's pointer
 * movement, so the pressing frame already turns.
 */
#include "vehicle/camera_script.h"

#include "host/input.h"

void CameraScript::onFrame() {
  const host::Input& input = engine().Get<host::Input>();
  if (input.PointerButtonWentDown(0)) MouseClick = true;
  if (input.PointerButtonWentUp(0)) {
    MouseClick = false;  // the drag ends without a last turn
    return;
  }
  if (!MouseClick) return;
  const host::SceneObject& target = *RotateTarget;
  object().RotateAround(target.position(), target.up(), input.Axis("Mouse X") * cameraRotateSpeed);
}
