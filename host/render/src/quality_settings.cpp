/*
 * Holds a table of quality levels and the values now in force. Choosing a level copies its values
 * through the setters, which limit them; a setter called later overrides one value without
 * changing the table, and lasts until a level is next chosen.
 */
#include "host/render/quality_settings.h"

#include <algorithm>

namespace host {

QualitySettings::QualitySettings() {
  using AF = AnisotropicFiltering;
  SetLevels({{"Very Low", 0, AF::kOff, 0, 1},
             {"Low", 0, AF::kOff, 0, 2},
             {"Medium", 0, AF::kOff, 1, 2},
             {"High", 2, AF::kEnabled, 1, 2},
             {"Very High", 4, AF::kEnabled, 1, 4},
             {"Ultra", 8, AF::kEnabled, 1, 4}},
            2);
}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  for (const QualityLevel& l : levels_) out.push_back(l.name);
  return out;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
  // An empty list is ignored, as SetLevel needs at least one level to clamp its index to.
  if (levels.empty()) return;
  levels_ = std::move(levels);
  SetLevel(current);
}

void QualitySettings::SetLevel(int index) {
  level_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
  const QualityLevel& l = levels_[static_cast<size_t>(level_)];
  SetAntiAliasing(l.antiAliasing);
  anisotropic_ = l.anisotropicFiltering;
  SetVSyncCount(l.vSyncCount);
  SetBlendWeights(l.blendWeights);
}

void QualitySettings::SetAntiAliasing(int samples) {
  // Rounds down to 0, 2, 4 or 8: 6 becomes 4, and 1 becomes 0.
  anti_aliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::SetVSyncCount(int count) { vsync_ = std::clamp(count, 0, 4); }

void QualitySettings::SetBlendWeights(int weights) {
  blend_weights_ = weights >= 4 ? 4 : weights >= 2 ? 2 : 1;
}

}  // namespace host
