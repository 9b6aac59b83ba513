#pragma once

#include <algorithm>

#include "host/scene_object.h"

// What the drag race's three needle gauges share: the dial mapping and turning a needle.
namespace dragrace {

// Where `v` lies between `a` and `b`, clamped to [0, 1]; 0 when the range is empty.
inline float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

// From `p` (t = 0) to `q` (t = 1), with t clamped to [0, 1].
inline float Lerp(float p, float q, float t) { return p + (q - p) * std::clamp(t, 0.0f, 1.0f); }

// Needles turn about the dial's z axis only, whatever their rest pose in the scene.
inline void SetNeedleAngle(host::SceneObject& needle, float degrees) {
  needle.SetEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace dragrace
