/*
 * Keeps one small index per setting and translates it both ways: Refresh turns the host's values
 * into indices, and the Apply methods turn indices back into host values. Stepping wraps the
 * index, applies it and rewrites the labels. A resolution step changes only the index and label
 * until Apply, which also writes the preferences. The label arrays, the index helpers and the
 * value tables must agree on their order.
 */
#include "frontend/options_screen.h"

#include <algorithm>
#include <cmath>

#include "frontend/umg_keys.h"
#include "host/render/renderer.h"

namespace {

const char* const kAnisotropicLabels[] = {"Disabled", "Enabled", "Forced On"};
const char* const kAntiAliasingLabels[] = {"X0", "X2", "X4", "X8"};
const char* const kVSyncLabels[] = {"Don't Sync", "Every V Blank", "Every Second V Blank"};
const char* const kBlendLabels[] = {"One Bone", "Two Bones", "Four Bones"};

int AnisotropicIndex(host::AnisotropicFiltering a) {
  switch (a) {
    case host::AnisotropicFiltering::kOff:
      return 0;
    case host::AnisotropicFiltering::kEnabled:
      return 1;
    case host::AnisotropicFiltering::kForceEnabled:
      return 2;
  }
  return 0;
}

// Rounds down to the nearest choice on offer: 6 samples give index 2, shown as X4.
int AntiAliasingIndex(int samples) {
  if (samples >= 8) return 3;
  if (samples >= 4) return 2;
  if (samples >= 2) return 1;
  return 0;
}

// Rounds down as well: 3 weights give index 1, two bones.
int BlendIndex(int weights) {
  if (weights >= 4) return 2;
  if (weights >= 2) return 1;
  return 0;
}

}  // namespace

const char* OptionsScreen::AntiAliasingLabel(int index) {
  // Callers may pass any index; one out of range gets the nearest end's label.
  return kAntiAliasingLabels[std::clamp(index, 0, 3)];
}
const char* OptionsScreen::VSyncLabel(int index) { return kVSyncLabels[std::clamp(index, 0, 2)]; }

void OptionsScreen::Step(int& index, int count, int by) {
  // C++ remainders keep the sign, so the count is added before the second remainder: index 0
  // stepped by -1 of 3 gives -1, then 2. The count must be above zero.
  index = ((index + by) % count + count) % count;
}

void OptionsScreen::Refresh() {
  host::Renderer& display = engine().Get<host::Renderer>();
  const host::QualitySettings& q = display.quality;
  quality = q.level();
  anisotropic = AnisotropicIndex(q.anisotropicFiltering());
  antiAliasing = AntiAliasingIndex(q.antiAliasing());
  // Clamped because the index goes straight into a three-entry label array.
  vSync = std::clamp(q.vSyncCount(), 0, 2);
  blendWeight = BlendIndex(q.blendWeights());
  // Rounded rather than cut off, so a volume of 0.29 becomes 3 tenths, not 2.
  volume = static_cast<int>(std::lround(engine().audio().listenerVolume() * kVolumeSteps));
  const auto& sizes = display.screen.resolutions();
  // The default of -1 fails the range check below, as does an index beyond the current list. The
  // screen's present size is then looked up instead, and if it is not listed the last entry is
  // used, or 0 for an empty list.
  int stored = engine().preferences().GetInt(UMGKeys::Resolution, -1);
  if (stored >= 0 && stored < static_cast<int>(sizes.size())) {
    resolution = stored;
  } else {
    auto it = std::find_if(sizes.begin(), sizes.end(), [&](const host::Resolution& r) {
      return r.width == display.screen.width() && r.height == display.screen.height();
    });
    resolution = it != sizes.end() ? static_cast<int>(it - sizes.begin())
                                   : std::max(0, static_cast<int>(sizes.size()) - 1);
  }
  WriteLabels();
}

void OptionsScreen::StepQuality(int by) {
  host::QualitySettings& q = engine().Get<host::Renderer>().quality;
  // Step divides by the count, so an empty list must stop here.
  if (q.levels().empty()) return;
  Step(quality, static_cast<int>(q.levels().size()), by);
  q.SetLevel(quality);
  // A level brings its own filtering, samples, sync and weights: show what it brought.
  Refresh();
}

void OptionsScreen::ApplyAnisotropic() {
  // In the same order as AnisotropicIndex, so a mode survives the trip to the host and back.
  static const host::AnisotropicFiltering kModes[] = {host::AnisotropicFiltering::kOff,
                                                      host::AnisotropicFiltering::kEnabled,
                                                      host::AnisotropicFiltering::kForceEnabled};
  engine().Get<host::Renderer>().quality.SetAnisotropicFiltering(kModes[anisotropic]);
  WriteLabels();
}

void OptionsScreen::ApplyAntiAliasing() {
  // Indices 1, 2 and 3 shift to 2, 4 and 8 samples; 0 is handled apart because the shift would
  // give 1.
  engine().Get<host::Renderer>().quality.SetAntiAliasing(antiAliasing == 0 ? 0 : 1 << antiAliasing);
  WriteLabels();
}

void OptionsScreen::ApplyVSync() {
  engine().Get<host::Renderer>().quality.SetVSyncCount(vSync);
  WriteLabels();
}

void OptionsScreen::ApplyBlendWeight() {
  static const int kWeights[] = {1, 2, 4};  // bones a vertex follows
  engine().Get<host::Renderer>().quality.SetBlendWeights(kWeights[blendWeight]);
  WriteLabels();
}

void OptionsScreen::ApplyVolume() {
  // The cast keeps the fraction, 7 steps giving 0.7; whole-number division would give 0 below the
  // top step.
  engine().audio().SetListenerVolume(static_cast<float>(volume) / kVolumeSteps);
  engine().audio().SetInterfaceVolume(static_cast<float>(volume) / kVolumeSteps);
  WriteLabels();
}

void OptionsScreen::NextResolution() {
  int count = static_cast<int>(engine().Get<host::Renderer>().screen.resolutions().size());
  if (count == 0) return;
  Step(resolution, count, 1);
  WriteLabels();
}

void OptionsScreen::PreviousResolution() {
  int count = static_cast<int>(engine().Get<host::Renderer>().screen.resolutions().size());
  if (count == 0) return;
  Step(resolution, count, -1);
  WriteLabels();
}

void OptionsScreen::Apply() {
  host::PreferenceStore& store = engine().preferences();
  // The settings other than the resolution reached the host when they were stepped, so here they
  // are only stored.
  store.SetInt(UMGKeys::Quality, quality);
  store.SetInt(UMGKeys::AnisoStropic, anisotropic);
  store.SetInt(UMGKeys::AntiAliasing, antiAliasing);
  store.SetInt(UMGKeys::VSync, vSync);
  store.SetInt(UMGKeys::BlendWeight, blendWeight);
  store.SetInt(UMGKeys::Resolution, resolution);
  // Stored as the host's own fraction, not as the step index.
  store.SetFloat(UMGKeys::Volumen, engine().audio().listenerVolume());
  host::Screen& screen = engine().Get<host::Renderer>().screen;
  if (resolution >= 0 && resolution < static_cast<int>(screen.resolutions().size())) {
    const host::Resolution r = screen.resolutions()[static_cast<size_t>(resolution)];
    // Passes the current full-screen state back, so only the size is chosen here.
    screen.SetResolution(r.width, r.height, screen.fullScreen());
  }
}

void OptionsScreen::Show() {
  object().SetActiveFlag(true);
  // Read again at each opening, so the labels match settings changed while the screen was closed.
  Refresh();
}

void OptionsScreen::WriteLabels() {
  host::Renderer& display = engine().Get<host::Renderer>();
  const auto& levels = display.quality.levels();
  // With no levels to name, the label is left blank.
  qualityText->text = quality >= 0 && quality < static_cast<int>(levels.size())
                          ? levels[static_cast<size_t>(quality)].name
                          : std::string();
  // This and the next three lookups are unchecked; they rely on Refresh and Step keeping the
  // indices in range.
  anisotropicText->text = kAnisotropicLabels[anisotropic];
  antiAliasingText->text = kAntiAliasingLabels[antiAliasing];
  vSyncText->text = kVSyncLabels[vSync];
  blendWeightText->text = kBlendLabels[blendWeight];
  const auto& sizes = display.screen.resolutions();
  if (resolution >= 0 && resolution < static_cast<int>(sizes.size())) {
    const host::Resolution& r = sizes[static_cast<size_t>(resolution)];
    resolutionText->text = std::to_string(r.width) + " X " + std::to_string(r.height);
  } else {
    resolutionText->text = "";
  }
  // Multiplies before dividing to stay in whole numbers: 7 steps give 700 / 10, or 70%.
  volumeText->text = std::to_string(volume * 100 / kVolumeSteps) + "%";
}
