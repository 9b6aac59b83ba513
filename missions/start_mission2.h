/*
 * Fills in CountdownMission for one map with constants alone; the run's behaviour comes from the
 * template.
 */
#pragma once

#include "missions/countdown_mission.h"

// The city mission.
class start_mission2 : public CountdownMission<start_mission2> {
 public:
  static constexpr const char* kMarkerName = "start_challange1 (2)";
  static constexpr const char* kCounterText = "0/40";
  static constexpr host::Vec3 kStartPoint{-307, -4.779912f, -251};
  // The middle angle is past a full turn: 361.861 degrees faces the same way as 1.861.
  static constexpr host::Vec3 kStartAngles{0, 361.861f, 0};
  static constexpr bool kClearsTouchButtons = false;
  static constexpr int kBestTime = 2;  // its key in shared::kBestTimeKeys
};
