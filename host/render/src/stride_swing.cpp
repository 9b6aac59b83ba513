#include "host/render/stride_swing.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/render/renderer.h"

namespace host {

void StrideSwing::OnAttached() { engine().Get<Renderer>().Add(*this); }
void StrideSwing::OnDetached() { engine().Get<Renderer>().Remove(*this); }

void StrideSwing::Update(float seconds) {
  SceneObject* w = walker.get();
  if (w == nullptr || !object().activeInScene() || seconds <= 0) return;
  Vec3 at = w->position();
  Vec3 moved = placed_ ? at - last_ : Vec3{};
  moved.y = 0;  // steps and slopes do not swing a leg
  last_ = at;
  placed_ = true;
  const float distance = Length(moved);
  // A jump (a respawn, a teleport) is no stride.
  if (distance > 3) return;
  phase_ = std::fmod(phase_ + distance / std::max(strideLength, 0.1f), 1.0f);
  // Into the swing over a step and out of it as quickly when the figure stops.
  const float speed = distance / seconds;
  const float target = std::clamp(speed / 1.5f, 0.0f, 1.0f);
  weight_ += (target - weight_) * std::clamp(seconds * 8, 0.0f, 1.0f);
  const float turn = 6.2831853f * (phase_ + (opposite ? 0.5f : 0));
  object().SetLocalEulerAngles({amplitude * weight_ * std::sin(turn), 0, 0});
}

}  // namespace host
