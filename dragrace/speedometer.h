#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/state.h"

// Speed gauge of the drag race, and the open-world speed in km/h.
//
// The drag race turns the needle through ShowArrowAngle; the per-frame update serves the
// open-world cars and converts GraphOverlay's speed in place. A scene that drives the needle
// itself keeps this behaviour disabled, so the two never fight over one needle.
class Speedometer : public host::Behaviour, public shared::Speedometer {
 public:
  static constexpr float MAX_SPEED = 240;

  SCENE_OBJECT(arrow);
  // m/s per km/h; set by every per-frame update.
  float zahlen = 1;
  // Rounded km/h of the open-world car; required once the needle is set.
  SCENE_REF(host::Text, kmh);
  double kmhb = 0;

  // Open-world car speed in km/h, unrounded and rounded.
  static inline host::Static<float> minAngle{116.0f};   // at 0
  static inline host::Static<float> maxAngle{-117.0f};  // at MAX_SPEED and above

  void onFrame() override;

  // Drag-race needle for a speed in speed units.
  void ShowArrowAngle(float currentSpeed);

 private:
  static float NeedleAngle(float speed);
};
