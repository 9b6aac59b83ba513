#pragma once

#include "host/engine.h"

namespace content {

// The drag car's name, which the autoplay and tests look up (its screen's names are in
// content/layout/screens.h).
inline constexpr const char* kDragCarName = "DragCar";

// The drag race: a straight road streamed along +x, the drag car behind a three-second
// countdown, its gauges, gear and nitro buttons, the finish flag at 400 units and the result
// panel with a restart button.
void BuildDragRace(host::Engine& engine);

}  // namespace content
