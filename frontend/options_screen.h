#pragma once

#include <string>

#include "host/engine.h"
#include "host/ui.h"

// The player's settings screen: one current index per setting, stepped forwards or backwards
// with wrap-around and applied to the host at once, except the resolution, which waits for
// Apply. Apply stores all seven keys of UMGKeys.
class OptionsScreen : public host::Behaviour {
 public:
  SCENE_REF(host::Text, qualityText);
  SCENE_REF(host::Text, anisotropicText);
  SCENE_REF(host::Text, antiAliasingText);
  SCENE_REF(host::Text, vSyncText);
  SCENE_REF(host::Text, blendWeightText);
  SCENE_REF(host::Text, resolutionText);
  SCENE_REF(host::Text, volumeText);

  static constexpr int kVolumeSteps = 10;  // the volume moves in tenths

  int quality = 0;
  int anisotropic = 0;   // 0 disabled, 1 enabled, 2 forced on
  int antiAliasing = 0;  // 0 off, 1 = 2 samples, 2 = 4, 3 = 8
  int vSync = 0;         // 0 none, 1 every vertical blank, 2 every second one
  int blendWeight = 0;   // 0 one bone, 1 two, 2 four
  int resolution = 0;    // index into the screen's resolutions
  int volume = 0;        // tenths

  void onStart() override { Refresh(); }

  // Reads the indices back from the host (and the stored resolution) and rewrites the labels.
  void Refresh();
  void NextQuality() { StepQuality(1); }
  void PreviousQuality() { StepQuality(-1); }
  void NextAnisotropic() { Step(anisotropic, 3, 1), ApplyAnisotropic(); }
  void PreviousAnisotropic() { Step(anisotropic, 3, -1), ApplyAnisotropic(); }
  void NextAntiAliasing() { Step(antiAliasing, 4, 1), ApplyAntiAliasing(); }
  void PreviousAntiAliasing() { Step(antiAliasing, 4, -1), ApplyAntiAliasing(); }
  void NextVSync() { Step(vSync, 3, 1), ApplyVSync(); }
  void PreviousVSync() { Step(vSync, 3, -1), ApplyVSync(); }
  void NextBlendWeight() { Step(blendWeight, 3, 1), ApplyBlendWeight(); }
  void PreviousBlendWeight() { Step(blendWeight, 3, -1), ApplyBlendWeight(); }
  void NextResolution();
  void PreviousResolution();
  void VolumeUp() { Step(volume, kVolumeSteps + 1, 1), ApplyVolume(); }
  void VolumeDown() { Step(volume, kVolumeSteps + 1, -1), ApplyVolume(); }
  // Stores the seven keys and sets the screen to the chosen resolution.
  void Apply();
  // Opens and closes the screen (its own object).
  void Show();
  void Hide() { object().SetActiveFlag(false); }

  static const char* AntiAliasingLabel(int index);
  static const char* VSyncLabel(int index);

 private:
  static void Step(int& index, int count, int by);
  void StepQuality(int by);
  void ApplyAnisotropic();
  void ApplyAntiAliasing();
  void ApplyVSync();
  void ApplyBlendWeight();
  void ApplyVolume();
  void WriteLabels();
};
