#include "content/ghost_car_model.h"

namespace content {

shared::GhostCar& BuildGhostCar(host::Engine& engine, const CarShape& shape, host::Vec3 offset) {
  host::SceneObject& root = engine.CreateObject("Ghost");
  auto& ghost = root.Add<shared::GhostCar>();
  ghost.offset = offset;
  host::SceneObject& model = engine.CreateObject("GhostModel", &root);
  // Pale, so that it never passes for a car on the road. It is to be drawn translucent once the
  // renderer blends.
  CarShape pale = shape;
  pale.paint = host::Colour{0.82f, 0.93f, 1.0f, 1};
  pale.trim = host::Colour{0.92f, 0.97f, 1.0f, 1};
  BuildCarModel(engine, model, pale);
  model.SetActiveFlag(false);
  ghost.model = model;
  return ghost;
}

}  // namespace content
