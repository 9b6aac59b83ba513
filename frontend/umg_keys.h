/*
 * Names the stored settings, six of which UMG_SceneOptions reads back at scene creation. The
 * strings must keep their exact spelling, since a changed one no longer finds the values already
 * saved under it.
 */
#pragma once

#include "host/engine.h"

// The preference keys of the player's rendering and sound settings.
class UMGKeys : public host::Behaviour {
 public:
  static constexpr const char* Quality = "UMPQuality";
  static constexpr const char* AnisoStropic = "UMPAnisoStropic";
  static constexpr const char* AntiAliasing = "UMPAntiAliasing";
  static constexpr const char* VSync = "UMPVSync";
  static constexpr const char* BlendWeight = "UMPBlendWeight";
  static constexpr const char* Resolution = "UMPResolution";
  static constexpr const char* Volumen = "UMPVolumen";
  static constexpr const char* FullScreen = "UMPFullScreen";
};
