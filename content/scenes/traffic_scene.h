#pragma once

#include "host/engine.h"
#include "host/traffic/traffic.h"

namespace content {

// How many traffic cars and pedestrians the open world keeps.
inline constexpr int kTrafficCars = 40;
inline constexpr int kPedestrians = 30;

// The open world's traffic under `root` (which carries the traffic switch): the car kinds as
// inactive templates and the traffic system that copies them onto the road graph. Beside it a
// root of its own for the pedestrians, with its own traffic switch. `viewer` is the camera the
// player sees through.
host::traffic::TrafficSystem& BuildTraffic(host::Engine& engine, host::SceneObject& root,
                                           host::SceneObject* viewer);

// The car kinds and the pedestrian kinds, as inactive templates under `parent`.
std::vector<host::SceneObject*> BuildTrafficCarKinds(host::Engine& engine,
                                                     host::SceneObject& parent);
std::vector<host::SceneObject*> BuildPedestrianKinds(host::Engine& engine,
                                                     host::SceneObject& parent);

}  // namespace content
