/*
 * Reads the stored settings first and then applies them to the renderer's quality settings and the
 * audio. The quality level goes in before the individual settings, so that those have the last
 * word. Each stored number is checked or mapped before use, and one outside its known range leaves
 * that setting as it is.
 */
#include "frontend/umg_scene_options.h"

#include <cmath>
#include <string>

#include "frontend/umg_keys.h"
#include "host/render/renderer.h"

void UMG_SceneOptions::GetInfoOptions() {
  host::PreferenceStore& store = engine().preferences();
  host::QualitySettings& quality = engine().Get<host::Renderer>().quality;
  int level = store.HasKey(UMGKeys::Quality) ? store.GetInt(UMGKeys::Quality, quality.level())
                                             : quality.level();
  // A missing key reads as 0, which is a real choice below: filtering off, no anti-aliasing, one
  // blend weight and no vertical sync.
  int aniso = store.GetInt(UMGKeys::AnisoStropic, 0);
  int aa = store.GetInt(UMGKeys::AntiAliasing, 0);
  int blend = store.GetInt(UMGKeys::BlendWeight, 0);
  int vsync = store.GetInt(UMGKeys::VSync, 0);
  // The store is outside input: a volume that is not a number counts as missing.
  if (store.HasKey(UMGKeys::Volumen)) {
    float volume = store.GetFloat(UMGKeys::Volumen, NAN);
    if (std::isfinite(volume)) {
      engine().audio().SetListenerVolume(volume);
      engine().audio().SetInterfaceVolume(volume);  // the player's choice holds for clicks too
    }
  }

  const int levels = static_cast<int>(quality.levels().size());
  if (level < 0 || level >= levels) {
    engine().log().Error("UMG_SceneOptions: the stored quality level " + std::to_string(level) +
                         " is not one of the " + std::to_string(levels) +
                         " levels; keeping level " + std::to_string(quality.level()));
    level = quality.level();
  }
  quality.SetLevel(level);
  switch (aniso) {
    case 2:
      quality.SetAnisotropicFiltering(host::AnisotropicFiltering::kForceEnabled);
      break;
    case 1:
      quality.SetAnisotropicFiltering(host::AnisotropicFiltering::kEnabled);
      break;
    case 0:
      quality.SetAnisotropicFiltering(host::AnisotropicFiltering::kOff);
      break;
    default:
      break;
  }
  // The stored value is a choice, not a sample count: 1, 2 and 3 become 2, 4 and 8 by the shift. 0
  // needs its own case because 1 << 0 would give 1.
  if (aa >= 0 && aa <= 3) quality.SetAntiAliasing(aa == 0 ? 0 : 1 << aa);
  if (vsync >= 0 && vsync <= 2) quality.SetVSyncCount(vsync);
  // Choices 0, 1 and 2 stand for 1, 2 and 4 weights.
  switch (blend) {
    case 0:
      quality.SetBlendWeights(1);
      break;
    case 1:
      quality.SetBlendWeights(2);
      break;
    case 2:
      quality.SetBlendWeights(4);
      break;
    default:
      break;
  }
}
