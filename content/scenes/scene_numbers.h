#pragma once

namespace content {

// The game's scenes by number. A scene that leads to another (the free modes back to the
// garage, the drag race to itself again) knows it by its number; the scene list registers each
// builder under its number.
inline constexpr int kGarageScene = 0;
inline constexpr int kDragRaceScene = 1;
inline constexpr int kFreeModeScene = 2;
inline constexpr int kFreeMode1Scene = 3;
inline constexpr int kOpenWorldScene = 4;

}  // namespace content
