#pragma once

#include <array>

#include "host/engine.h"
#include "host/render/colour.h"
#include "host/render/mesh.h"

namespace content {

// The shape of a car model, in units, pointing along +z with its wheels on y = 0.
struct CarShape {
  const char* name;
  float length, width;
  float bodyHeight;                            // the lower body, above the ground clearance
  float clearance;                             // ground to the underside of the body
  float cabinLength, cabinHeight, cabinShift;  // the glasshouse; shift along z from the middle
  // Wheels: `track` is the width across the outer faces of the tyres, a little more than the
  // body's so that they stand proud of its sides.
  float wheelRadius, wheelWidth, wheelBase, track;
  host::Colour paint, trim;
  bool spoiler;
  bool truckBed;  // the cabin sits at the front and a load bed behind it
};

// The five cars of the garage, in garage order (kPlayerCarNames), and the drag racer.
const std::array<CarShape, 5>& PlayerCarShapes();
const CarShape& DragCarShape();

// The body (one mesh, vertex-coloured) and a wheel (axle along x, rim face on +x, or on -x with
// `left`) of `shape`. Meshes are made once per shape and shared.
host::MeshPtr CarBodyMesh(const CarShape& shape);
host::MeshPtr CarWheelMesh(const CarShape& shape, bool left);

// Where wheel i (front left, front right, rear left, rear right) of `shape` sits on its car.
host::Vec3 WheelPlace(const CarShape& shape, int i);

struct CarModel {
  host::SceneObject* body;
  std::array<host::SceneObject*, 4> wheels;
};

// Puts a model of `shape` on `car`: a "Model" child with the body and four wheel children.
// Wheels follow the car's wheel colliders when it has four.
CarModel BuildCarModel(host::Engine& engine, host::SceneObject& car, const CarShape& shape);

}  // namespace content
