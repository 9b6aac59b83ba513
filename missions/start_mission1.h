/*
 * Fills in CountdownMission for one map with constants alone, so its marker name must match the
 * scene object exactly or the mission cannot be entered.
 */
#pragma once

#include "missions/countdown_mission.h"

// The mountain mission.
class start_mission1 : public CountdownMission<start_mission1> {
 public:
  static constexpr const char* kMarkerName = "start_challange1 (1)";
  static constexpr const char* kCounterText = "0/26";
  static constexpr host::Vec3 kStartPoint{395, -10, 200};
  static constexpr host::Vec3 kStartAngles{1.474f, 321.9f, 2.273f};
  static constexpr bool kClearsTouchButtons = false;
  static constexpr int kBestTime = 1;  // its key in shared::kBestTimeKeys
};
