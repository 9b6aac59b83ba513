#pragma once

#include "host/component.h"
#include "host/handle.h"
#include "host/math.h"

namespace host {

// Swings its object (a leg or an arm hung from its hip or shoulder) to and fro about its x
// axis as the figure it belongs to walks: the farther `walker` goes, the further round the
// stride; standing still, the limb comes to rest hanging straight. Turned just before each
// frame is drawn.
class StrideSwing : public Component {
 public:
  ObjectRef walker{"walker"};
  float amplitude = 32;       // degrees either way at a walk
  float strideLength = 1.5f;  // units a whole stride (a step with each foot) covers
  bool opposite = false;      // half a stride on: the other leg, or an arm against its leg

  // The renderer calls this once a frame, before it draws.
  void Update(float seconds);

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  bool placed_ = false;
  Vec3 last_;
  float phase_ = 0;   // strides so far
  float weight_ = 0;  // 0 standing to 1 walking
};

}  // namespace host
