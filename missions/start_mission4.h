/*
 * Fills in CountdownMission for one map with constants alone; kBestTime picks the key for both the
 * ghost and the recorded time, so it must differ per map.
 */
#pragma once

#include "missions/countdown_mission.h"

// The airport mission.
class start_mission4 : public CountdownMission<start_mission4> {
 public:
  static constexpr const char* kMarkerName = "start_challange1 (3)";
  static constexpr const char* kCounterText = "0/23";
  static constexpr host::Vec3 kStartPoint{-1518, -15.84618f, -203};
  static constexpr host::Vec3 kStartAngles{0, 273.688f, 0};
  static constexpr bool kClearsTouchButtons = false;
  static constexpr int kBestTime = 3;  // its key in shared::kBestTimeKeys
};
