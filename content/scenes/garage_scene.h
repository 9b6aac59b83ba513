#pragma once

#include "host/engine.h"

namespace content {

// Paths (from the root "Canvas") of the garage's buttons, for autoplays and tests.
namespace garage {
inline constexpr const char* kRightArrow = "ArrowRight";
inline constexpr const char* kLeftArrow = "ArrowLeft";
inline constexpr const char* kBuyButton = "Unlock";
inline constexpr const char* kPriceBox = "PriceBox";
inline constexpr const char* kCostText = "PriceBox/CostText";
inline constexpr const char* kCoinText = "CoinText";
inline constexpr const char* kDriveButton = "BottomBar/DriveButton";
inline constexpr const char* kTrafficButton = "BottomBar/TrafficButton";
inline constexpr const char* kRaceButton = "BottomBar/RaceButton";
inline constexpr const char* kBackButton = "Back";
inline constexpr const char* kFreeModeButton = "BottomBar/FreeModeButton";
inline constexpr const char* kFreeMode1Button = "BottomBar/FreeMode1Button";
}  // namespace garage

// Builds the garage: the wallet, the car shop with its five display models, price box and lock
// overlay, and the menu with its fourteen panels, ten slide paths and buttons.
void BuildGarage(host::Engine& engine);

}  // namespace content
