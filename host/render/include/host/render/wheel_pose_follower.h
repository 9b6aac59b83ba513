#pragma once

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
};

}  // namespace host
