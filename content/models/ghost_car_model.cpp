#include "content/models/ghost_car_model.h"

#include <memory>

#include "host/render/material.h"
#include "host/render/mesh_renderer.h"

namespace content {
namespace {

// The ghost's own material, on every part of its model: its pale vertex colours, lit, seen
// through, throwing no shadow, so that it never passes for a car that is there.
const host::MaterialPtr& GhostPaint() {
  static const host::MaterialPtr m = [] {
    auto paint = std::make_shared<host::Material>();
    paint->colour = host::Colour{1, 1, 1, 0.45f};
    paint->transparent = true;
    paint->castsShadow = false;
    return paint;
  }();
  return m;
}

}  // namespace

shared::GhostCar& BuildGhostCar(host::Engine& engine, const CarShape& shape, host::Vec3 offset,
                                host::Vec3 facing) {
  host::SceneObject& root = engine.CreateObject("Ghost");
  auto& ghost = root.Add<shared::GhostCar>();
  ghost.offset = offset;
  host::SceneObject& model = engine.CreateObject("GhostModel", &root);
  model.SetLocalEulerAngles(facing);
  // Pale, so that it never passes for a car on the road.
  CarShape pale = shape;
  pale.paint = host::Colour{0.82f, 0.93f, 1.0f, 1};
  pale.trim = host::Colour{0.92f, 0.97f, 1.0f, 1};
  BuildCarModel(engine, model, pale);
  for (host::MeshRenderer* part : model.FindAllInSubtree<host::MeshRenderer>(true))
    part->material = GhostPaint();
  model.SetActiveFlag(false);
  ghost.model = model;
  return ghost;
}

}  // namespace content
