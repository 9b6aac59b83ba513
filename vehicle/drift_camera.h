#pragma once

#include "host/engine.h"
#include "host/input.h"
#include "host/process_state.h"
#include "shared/state.h"

// The chase camera of the open world. It follows the active car's camera rig, and can switch
// to the rig's fixed side view (the view key, or the driving buttons' request) and to a close
// view at the rig's look-at point (the camera button).
class DriftCamera : public host::Behaviour, public shared::DriftCamera {
 public:
  // When the camera is placed, and the key that toggles the side view.
  struct AdvancedOptions {
    bool updateCameraInUpdate = false;
    bool updateCameraInFixedUpdate = true;
    bool updateCameraInLateUpdate = false;
    host::Key switchViewKey = host::Key::kSpace;
  };

  // Fraction of the remaining distance to the follow point covered per second.
  float smoothing = 6;
  SCENE_OBJECT(lookAtTarget);
  SCENE_OBJECT(positionTarget);
  SCENE_OBJECT(sideView);
  AdvancedOptions advancedOptions;
  bool m_ShowingSideView = false;

  void onFrame() override;
  void onPhysicsStep() override;
  void onAfterFrame() override;

  // Places the camera for the current view; `dt` is the time step of the caller.
  void UpdateCamera();

 private:
  void Follow(float dt);
  float step_ = 0;  // the time step UpdateCamera uses
};
