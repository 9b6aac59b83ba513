/*
 * Gives the four ad identifiers their values from macros that must expand to C strings when this
 * compiles.
 */
#include "frontend/ad_build_settings.h"

namespace ad_build_settings {
const char* const kApplicationId = DRIVE_AD_APPLICATION_ID;
const char* const kBannerUnit = DRIVE_AD_BANNER_UNIT;
const char* const kInterstitialUnit = DRIVE_AD_INTERSTITIAL_UNIT;
const char* const kRewardedVideoUnit = DRIVE_AD_REWARDED_UNIT;
}  // namespace ad_build_settings
