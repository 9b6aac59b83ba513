#pragma once

#include "content/world/world_map.h"
#include "host/engine.h"

namespace content {

// Draws the open world from the tables it was built from: the ground coloured by height and
// slope, the roads with their markings, the flat grounds, the sea, the buildings, the arena's
// ramps and trees. It also gives the objects the scene builder made under `world` their own
// shapes: the props and the missions' markers, which show and hide with their objects. The
// land never moves and is merged by the renderer; what moves or hides is drawn on its own.
void BuildWorldLook(host::Engine& engine, host::SceneObject& world, const WorldMap& map);

}  // namespace content
