#pragma once

#include <array>

#include "host/colour.h"
#include "host/engine.h"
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
  // The silhouette: the glasshouse's roof is shorter than its base by `rakeFront` at the
  // windscreen and `rakeBack` at the rear window; the bonnet's front edge sits `noseDrop` below
  // the body's top (a wedge).
  float rakeFront = 0.35f, rakeBack = 0.3f, noseDrop = 0.05f;
  bool scoop = false;     // an air scoop on the bonnet
  bool cargoBox = false;  // a tall box behind the cab (a lorry)
  // Wheels: the rims' colour and spokes.
  host::Colour rim = host::Colour::Bytes(200, 204, 210);
  int spokes = 5;
};

// Names of the player cars' scene objects, in garage order, alike in the garage's showroom and
// the open world. Props and the water know a player car by one of four names; the fifth car, a
// second truck, shares "Truck" so that the water and the props know it too.
inline constexpr std::array<const char*, 5> kPlayerCarNames = {"SportsCar (2)", "SportsCar (3)",
                                                               "SportsCar (5)", "Truck", "Truck"};

// The five cars of the garage, in garage order (kPlayerCarNames), and the drag racer.
const std::array<CarShape, 5>& PlayerCarShapes();
const CarShape& DragCarShape();

// The body (one mesh, vertex-coloured), its see-through glass, and a wheel (axle along x, rim face on +x, or on -x with
// `left`) of `shape`. Meshes are made once per shape and shared.
// `glass_apart` false puts the glass in the body, opaque: one draw for a car seen from afar (traffic).
host::MeshPtr CarBodyMesh(const CarShape& shape, bool glass_apart = true);
host::MeshPtr CarGlassMesh(const CarShape& shape);
host::MeshPtr CarWheelMesh(const CarShape& shape, bool left);

// A wheel of `shape`'s tyre width and `radius`, with a rim on both faces: one template serves
// the wheels of both sides.
host::MeshPtr CarWheelMeshBothSides(const CarShape& shape, float radius);

// Where wheel i (front left, front right, rear left, rear right) of `shape` sits on its car.
host::Vec3 WheelPlace(const CarShape& shape, int i);

// The middle of the left (-1) or right (1) headlamp of `shape`, in the model's space.
host::Vec3 HeadlampPlace(const CarShape& shape, float side);
// A lamp's glass that glows while its lamp is on, a little proud of the body's headlamp.
host::MeshPtr LampGlowMesh(const CarShape& shape);

struct CarModel {
  host::SceneObject* body;
  std::array<host::SceneObject*, 4> wheels;
};

// Puts a model of `shape` on `car`: a "Model" child with the body (its glass on a "Glass"
// child, or opaque in the body without `see_through_glass`) and, with `wheels`, four
// wheel children. Wheels follow the car's wheel colliders when it has four. A car whose wheel
// drive attaches its own wheel shapes takes the body alone.
CarModel BuildCarModel(host::Engine& engine, host::SceneObject& car, const CarShape& shape,
                       bool wheels = true, bool see_through_glass = true);

}  // namespace content
