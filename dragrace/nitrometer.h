#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The drag car's nitro tank and its gauge. The tank is filled once per scene start.
class Nitrometer : public host::Behaviour {
 public:
  // Optional needle.
  SCENE_OBJECT(arrow);
  // Capacity, in seconds of burning.
  float FullNitro = 4;
  // Seconds of nitro left; filled when first enabled, only falls afterwards.
  float CurrentNitro = 0;

  static inline host::Static<float> minAngle{-87.0f};  // full tank
  static inline host::Static<float> maxAngle{82.5f};   // empty tank

  void onStart() override;

  // Burns one frame's worth of nitro.
  void CalculateNitro();
  void ShowArrowAngle();
};
