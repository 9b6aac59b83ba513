#pragma once

#include <string>

#include "host/engine.h"
#include "host/handle.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"

// The help panel of the free-roam scenes: it lists the keys the scene controller is set to,
// shows while the player sits in a car and hides while the player walks. It also sets the
// scene's lighting when the scene starts. The panel lies below this component's object, at
// "Canvas/Background/...".
class ExampleSceneFree : public host::Behaviour {
 public:
  SCENE_OBJECT(DirectionalLight);
  // The panel may be shown.
  bool UIVisualizer = true;
  bool controllsIsNull = false;
  bool playerIsNull = false;
  SCENE_REF(host::vehicle::SceneController, controls);
  SCENE_REF(host::Image, backGround);
  SCENE_REF(host::Text, controlsText);
  SCENE_REF(host::Text, enterAndExitText);
  SCENE_REF(host::Text, startVehicleText);
  SCENE_REF(host::Text, reloadText);
  SCENE_REF(host::Text, handBrakeText);
  SCENE_REF(host::Text, switchCamerasText);
  SCENE_REF(host::Text, pauseText);
  SCENE_OBJECT(player);

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void EnableUI(bool enable);
};
