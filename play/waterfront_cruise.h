#pragma once

#include "host/engine.h"

namespace content {

// Puts the open world's active car on a calm drive round the waterfront's road from the start,
// steered along the course at a steady speed and moved by its pose alone, so that nothing
// pushes it off the road: the world in motion for the beauty shots. Returns false (nothing
// changed) when the scene has no such car.
bool StartWaterfrontCruise(host::Engine& engine);

}  // namespace content
