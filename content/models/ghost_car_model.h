#pragma once

#include "content/models/car_model.h"
#include "host/engine.h"
#include "shared/ghost_car.h"

namespace content {

// The ghost of a best run: a pale, see-through copy of `shape` on a root object of its own
// ("Ghost"), hidden until a ghost drives, with no collider so that nothing can touch it. The
// model is turned by `facing` (Euler degrees) from the shape's own front (+z) to the car's.
shared::GhostCar& BuildGhostCar(host::Engine& engine, const CarShape& shape, host::Vec3 offset,
                                host::Vec3 facing = {});

}  // namespace content
