#pragma once

#include <string>
#include <vector>

namespace host {

enum class AnisotropicFiltering {
  kOff,      // plain trilinear filtering
  kEnabled,  // on every picture, as strong as the driver offers (up to 16x)
};

// One entry of the quality list, as the options menu names it.
struct QualityLevel {
  std::string name;
  int antiAliasing = 0;  // samples a pixel: 0 or 1 (off), 2, 4, 8
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::kOff;
  int vSyncCount = 1;    // frames shown per screen refresh: 0 (no wait), 1, 2
  int blendWeights = 2;  // bones a vertex follows: 1, 2 or 4
};

// The named quality levels and the four settings they bring. Choosing a level sets all four;
// each can then be changed on its own until the next level is chosen.
class QualitySettings {
 public:
  // Six levels, "Very Low" to "Ultra"; the current one is "Medium" (no anti-aliasing and no
  // anisotropic filtering: what a software renderer draws within a frame).
  QualitySettings();

  const std::vector<QualityLevel>& levels() const { return levels_; }
  std::vector<std::string> names() const;
  // Replaces the list (at least one level) and chooses `current` (clamped into it).
  void SetLevels(std::vector<QualityLevel> levels, int current);
  int level() const { return level_; }
  // Chooses level `index` (clamped into the list) and takes its four settings.
  void SetLevel(int index);

  int antiAliasing() const { return anti_aliasing_; }
  // 0 or 1 is off; other values are rounded down to 2, 4 or 8.
  void SetAntiAliasing(int samples);
  AnisotropicFiltering anisotropicFiltering() const { return anisotropic_; }
  void SetAnisotropicFiltering(AnisotropicFiltering mode) { anisotropic_ = mode; }
  int vSyncCount() const { return vsync_; }
  // Clamped to 0 to 4.
  void SetVSyncCount(int count);
  int blendWeights() const { return blend_weights_; }
  // 1, 2 or 4; others are rounded down (at least 1).
  void SetBlendWeights(int weights);

 private:
  std::vector<QualityLevel> levels_;
  int level_ = 0;
  int anti_aliasing_ = 0;
  AnisotropicFiltering anisotropic_ = AnisotropicFiltering::kOff;
  int vsync_ = 1;
  int blend_weights_ = 2;
};

}  // namespace host
