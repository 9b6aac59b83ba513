#pragma once

#include "host/engine.h"

// Turns its object (a camera) around a target while the primary pointer button is dragged.
class CameraScript : public host::Behaviour {
 public:
  bool MouseClick = false;      // a drag is in progress
  float cameraRotateSpeed = 5;  // degrees per unit of horizontal pointer movement
  SCENE_OBJECT(RotateTarget);   // centre of the orbit; its up is the axis

  void onFrame() override;
};
