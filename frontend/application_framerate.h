#pragma once

#include "host/engine.h"

// Fixes the target frame rate at 60 frames per second.
class application_framerate : public host::Behaviour {
 public:
  static constexpr int kFramesPerSecond = 60;
  void onCreate() override { engine().time().targetFrameRate = kFramesPerSecond; }
};
