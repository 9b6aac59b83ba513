#pragma once

#include "host/engine.h"

namespace content {

// Object paths of the free-roam scenes, for autoplays and tests.
namespace free_mode {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kControls = "SceneControls";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kHelpPanel = "Help/Canvas/Background";
inline constexpr const char* kBackButton = "Canvas/BackToGarage";
inline constexpr const char* kTouchControls = "Canvas/TouchControls";
}  // namespace free_mode

// Scene 2: a harbour at night. A quay road between container stacks, lamp posts and three cars
// parked by the harbour office; the player starts on foot.
void BuildFreeMode(host::Engine& engine);

// Scene 3: a desert airfield. A runway, an apron with hangars and three cars to take out on it.
void BuildFreeMode1(host::Engine& engine);

}  // namespace content
