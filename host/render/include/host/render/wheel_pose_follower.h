#pragma once

#include <cstddef>

#include "host/component.h"
#include "host/handle.h"
#include "host/wheel_collider.h"

namespace host {

// Puts its object where the wheel collider's simulated wheel is (suspension travel, steering
// and spin), just before each frame is drawn: the visible wheel of a simulated car.
class WheelPoseFollower : public Component {
 public:
  Ref<WheelCollider> wheel{"wheel"};

  // Moves the object to the wheel's pose now.
  void Follow();

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged() override;

 private:
  friend class Renderer;
  bool listed_ = false;  // the renderer follows it each frame: its object is active in the scene
  size_t slot_ = 0;
};

}  // namespace host
