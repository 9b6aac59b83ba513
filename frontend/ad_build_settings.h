#pragma once

// The ad network's identifiers for this build (set in frontend/CMakeLists.txt).
namespace ad_build_settings {
extern const char* const kApplicationId;
extern const char* const kBannerUnit;
extern const char* const kInterstitialUnit;
extern const char* const kRewardedVideoUnit;
}  // namespace ad_build_settings
