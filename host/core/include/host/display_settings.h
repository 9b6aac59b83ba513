#pragma once

#include <string>
#include <vector>

#include "host/service.h"

namespace host {

// What the picture is made with: plain state that scripts set and the renderer honours when it
// draws the next frame. The headless host only keeps it.

enum class AnisotropicFiltering { kDisabled, kEnabled, kForceEnabled };
// Bones that move one skinned vertex.
enum class BlendWeights { kOneBone = 1, kTwoBones = 2, kFourBones = 4 };

// One entry of the quality list: what choosing it brings.
struct QualityLevel {
  std::string name;
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::kDisabled;
  int antiAliasing = 0;  // multisample count: 0, 2, 4 or 8
  int vSyncCount = 0;    // 0 = none, 1 = every vertical blank, 2 = every second one
  BlendWeights blendWeights = BlendWeights::kOneBone;
};

struct QualitySettings {
  std::vector<QualityLevel> levels = {
      {"Low", AnisotropicFiltering::kDisabled, 0, 0, BlendWeights::kOneBone},
      {"Medium", AnisotropicFiltering::kEnabled, 0, 1, BlendWeights::kTwoBones},
      {"High", AnisotropicFiltering::kEnabled, 2, 1, BlendWeights::kTwoBones},
      {"Ultra", AnisotropicFiltering::kForceEnabled, 4, 1, BlendWeights::kFourBones},
  };
  int level = 2;  // index into `levels`
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::kEnabled;
  int antiAliasing = 2;
  int vSyncCount = 1;
  BlendWeights blendWeights = BlendWeights::kTwoBones;

  // Chooses level `index` and takes on what it brings. An index outside the list changes
  // nothing and returns false.
  bool SetLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels.size())) return false;
    const QualityLevel& l = levels[static_cast<size_t>(index)];
    level = index;
    anisotropicFiltering = l.anisotropicFiltering;
    antiAliasing = l.antiAliasing;
    vSyncCount = l.vSyncCount;
    blendWeights = l.blendWeights;
    return true;
  }
};

struct Resolution {
  int width = 0;   // pixels
  int height = 0;  // pixels
  bool operator==(const Resolution&) const = default;
};

struct ScreenSettings {
  int width = 1920;  // pixels of the window or display
  int height = 1080;
  bool fullScreen = true;
  // The sizes the display supports, smallest first.
  std::vector<Resolution> resolutions = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
  void SetResolution(int w, int h, bool full) {
    width = w;
    height = h;
    fullScreen = full;
  }
};

// The pointer cursor over the game.
struct CursorSettings {
  bool visible = true;
  bool locked = false;  // held at the centre of the window
};

enum class AmbientMode { kSky, kGradient, kFlat };

struct RenderSettings {
  AmbientMode ambientMode = AmbientMode::kSky;
  float ambientColor[3] = {0.4f, 0.45f, 0.5f};  // red, green, blue, 0 to 1
  float reflectionIntensity = 1;                // 0 to 1
};

// The host's display state as one service: engine.Get<host::DisplaySettings>().
struct DisplaySettings : Service {
  QualitySettings quality;
  ScreenSettings screen;
  CursorSettings cursor;
  RenderSettings render;
};

}  // namespace host
