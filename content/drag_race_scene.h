#pragma once

#include "host/engine.h"

namespace content {

// Names of the drag race's objects that the autoplay and tests look up.
inline constexpr const char* kDragCarName = "DragCar";
inline constexpr const char* kDragCanvasName = "Canvas";
inline constexpr const char* kGearUpButtonPath = "GearUpButton";
inline constexpr const char* kGearDownButtonPath = "GearDownButton";
inline constexpr const char* kNitroButtonPath = "NitroButton";
inline constexpr const char* kGameOverPanelPath = "GameOverPanel";
inline constexpr const char* kResultTextPath = "GameOverPanel/ResultText";
inline constexpr const char* kRestartButtonPath = "GameOverPanel/RestartButton";

// The drag race: a straight road streamed along +x, the drag car behind a three-second
// countdown, its gauges, gear and nitro buttons, the finish flag at 400 units and the result
// panel with a restart button.
void BuildDragRace(host::Engine& engine);

}  // namespace content
