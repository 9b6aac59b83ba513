#pragma once

#include "host/engine.h"

// Applies the player's stored rendering and sound settings when its scene is created.
class UMG_SceneOptions : public host::Behaviour {
 public:
  void onCreate() override { GetInfoOptions(); }
  // Reads the stored settings and applies them to the host; may be called again at any time.
  void GetInfoOptions();
};
