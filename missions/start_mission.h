#pragma once

#include "missions/countdown_mission.h"

// The waterfront mission. Its start also lets go of any driving button still held.
class start_mission : public CountdownMission<start_mission> {
 public:
  static constexpr const char* kMarkerName = "start_challange1";
  static constexpr const char* kCounterText = "0/86";
  static constexpr host::Vec3 kStartPoint{-623.0944f, -5.079912f, -742.126f};
  static constexpr host::Vec3 kStartAngles{0, 447.165f, 0};
  static constexpr bool kClearsTouchButtons = true;
  static constexpr int kBestTime = 0;  // its key in shared::kBestTimeKeys
};
