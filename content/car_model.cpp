/*
 * Builds low-poly cars from the measures in a CarShape, with x across, y up from the ground and z
 * towards the nose. Body assembles painted boxes, the two mesh functions build each result once
 * and keep it, and BuildCarModel hangs body and wheels under a car object. The meshes are cached
 * by the shape's address, so cars built from the same shape object share them.
 */
#include "content/car_model.h"

#include <map>

#include "content/look.h"
#include "host/render/mesh_builder.h"
#include "host/render/wheel_pose_follower.h"

namespace content {
namespace {

using host::Colour;
using host::Vec3;

constexpr Colour kGlass = Colour::Bytes(38, 52, 70);
constexpr Colour kDark = Colour::Bytes(28, 28, 32);
constexpr Colour kHeadlight = Colour::Bytes(255, 246, 210);
constexpr Colour kTaillight = Colour::Bytes(200, 20, 24);
constexpr Colour kTyre = Colour::Bytes(34, 34, 36);
constexpr Colour kRim = Colour::Bytes(200, 204, 210);

const char* kWheelNames[4] = {"WheelModel FL", "WheelModel FR", "WheelModel RL", "WheelModel RR"};

// Places are box centres, so a part resting on a surface is raised by half its height. Details
// laid on the body stand out a little, such as the wheel wells by 0.01 a side, because faces in
// the same plane would flicker.
void Body(host::MeshBuilder& b, const CarShape& s) {
  float top = s.clearance + s.bodyHeight;
  auto part = [&](Colour c, Vec3 at, Vec3 size, float bevel = 0) {
    b.Paint(c);
    b.Place(at);
    if (bevel > 0)
      b.RoundedBox(size, bevel);
    else
      b.Box(size);
  };
  part(s.paint, {0, s.clearance + s.bodyHeight * 0.5f, 0}, {s.width, s.bodyHeight, s.length},
       0.12f);
  // Dark wheel wells make the wheels read against the paint.
  for (float z : {s.wheelBase * 0.5f, -s.wheelBase * 0.5f})
    part(kDark, {0, s.wheelRadius * 0.9f, z},
         {s.width + 0.02f, s.wheelRadius * 1.2f, s.wheelRadius * 2.3f});
  // The glasshouse: glass all round, a roof and four pillars in the paint.
  float cabin_y = top + s.cabinHeight * 0.5f - 0.02f;
  // The cabin's centre is lowered by 0.02 so that the glass sinks into the body and leaves no gap.
  part(kGlass, {0, cabin_y, s.cabinShift}, {s.width * 0.84f, s.cabinHeight, s.cabinLength}, 0.1f);
  part(s.paint, {0, top + s.cabinHeight - 0.01f, s.cabinShift},
       {s.width * 0.8f, 0.07f, s.cabinLength * 0.8f});
  // The pillars are centred just inside the glass but reach past its sides: at a width of 2 the
  // glass ends at x = 0.84 and a pillar at 0.865.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      part(s.paint, {x * s.width * 0.41f, cabin_y, s.cabinShift + z * s.cabinLength * 0.44f},
           {0.09f, s.cabinHeight, 0.12f});
  // Bumpers, grille and lamps.
  float front = s.length * 0.5f, bumper_y = s.clearance + 0.14f;
  part(kDark, {0, bumper_y, front}, {s.width * 0.98f, 0.22f, 0.16f});
  part(kDark, {0, bumper_y, -front}, {s.width * 0.98f, 0.22f, 0.16f});
  part(kDark, {0, s.clearance + s.bodyHeight * 0.55f, front + 0.01f},
       {s.width * 0.4f, 0.14f, 0.04f});
  for (float x : {-1.0f, 1.0f}) {
    part(kHeadlight, {x * s.width * 0.33f, s.clearance + s.bodyHeight * 0.68f, front + 0.01f},
         {s.width * 0.2f, 0.11f, 0.04f});
    part(kTaillight, {x * s.width * 0.35f, s.clearance + s.bodyHeight * 0.7f, -front - 0.01f},
         {s.width * 0.22f, 0.1f, 0.04f});
  }
  // A stripe over the bonnet in the trim colour.
  float bonnet = (front - (s.cabinShift + s.cabinLength * 0.5f));
  // The bonnet runs from the cabin's front edge to the nose. A length of 4.4 with a 1.8 cabin
  // shifted by -0.3 gives 2.2 - 0.6 = 1.6, so the stripe is 1.5 long, centred at z = 1.4. The 0.3
  // limit also keeps its length positive.
  if (!s.truckBed && bonnet > 0.3f)
    part(s.trim, {0, top + 0.005f, front - bonnet * 0.5f}, {s.width * 0.16f, 0.02f, bonnet - 0.1f});
  if (s.spoiler) {
    float z = -front + 0.25f;
    for (float x : {-1.0f, 1.0f})
      part(kDark, {x * s.width * 0.3f, top + 0.12f, z}, {0.06f, 0.24f, 0.1f});
    // The wing's underside is at top + 0.235 and the posts end at top + 0.24, so they overlap
    // slightly and join.
    part(s.trim, {0, top + 0.26f, z - 0.05f}, {s.width * 0.92f, 0.05f, 0.34f});
  }
  if (s.truckBed) {
    // The load bed: low walls behind the cabin and a tailgate.
    float bed_front = s.cabinShift - s.cabinLength * 0.5f - 0.05f, bed_back = -front + 0.02f;
    // The tail is at negative z, so the front edge is the larger number: edges at -0.05 and -2.63
    // give a bed 2.58 long, centred at -1.34. The cabin must leave room behind it, or the length
    // turns negative.
    float bed_len = bed_front - bed_back, mid = (bed_front + bed_back) * 0.5f;
    for (float x : {-1.0f, 1.0f})
      part(s.paint, {x * (s.width * 0.5f - 0.05f), top + 0.22f, mid}, {0.1f, 0.44f, bed_len});
    part(s.paint, {0, top + 0.22f, bed_back + 0.05f}, {s.width, 0.44f, 0.1f});
    part(kDark, {0, top + 0.01f, mid}, {s.width - 0.2f, 0.02f, bed_len - 0.1f});
    part(s.trim, {0, top + s.cabinHeight + 0.05f, s.cabinShift + s.cabinLength * 0.3f},
         {s.width * 0.7f, 0.08f, 0.18f});  // roof lamps bar
  }
}

}  // namespace

const std::array<CarShape, 5>& PlayerCarShapes() {
  // Static because the mesh caches hold pointers to these shapes; copies would have other
  // addresses and get meshes of their own.
  static const std::array<CarShape, 5> shapes = {{
      {"SportsCar (2)", 4.3f, 1.9f, 0.55f, 0.18f, 1.9f, 0.5f, -0.2f, 0.34f, 0.28f, 2.6f, 2.04f,
       Colour::Bytes(206, 32, 36), Colour::Bytes(245, 245, 245), true, false},
      {"SportsCar (3)", 4.5f, 1.95f, 0.5f, 0.17f, 2.1f, 0.48f, -0.1f, 0.35f, 0.28f, 2.7f, 2.09f,
       Colour::Bytes(34, 92, 196), Colour::Bytes(20, 20, 24), false, false},
      {"SportsCar (5)", 4.2f, 1.9f, 0.52f, 0.16f, 1.7f, 0.46f, -0.35f, 0.34f, 0.3f, 2.55f, 2.04f,
       Colour::Bytes(244, 190, 24), Colour::Bytes(20, 20, 24), true, false},
      {"Truck", 5.3f, 2.1f, 0.8f, 0.42f, 1.8f, 0.75f, 0.9f, 0.48f, 0.36f, 3.3f, 2.24f,
       Colour::Bytes(58, 128, 74), Colour::Bytes(250, 170, 30), false, true},
      {"SportsCar (6)", 4.6f, 2.0f, 0.5f, 0.15f, 2.2f, 0.45f, -0.25f, 0.36f, 0.3f, 2.75f, 2.14f,
       Colour::Bytes(232, 234, 238), Colour::Bytes(30, 90, 200), true, false},
  }};
  return shapes;
}

const CarShape& DragCarShape() {
  static const CarShape shape{"Drag Racer",
                              4.4f,
                              1.7f,
                              0.5f,
                              0.15f,
                              1.8f,
                              0.45f,
                              -0.3f,
                              0.35f,
                              0.32f,
                              2.8f,
                              2.04f,
                              Colour::Bytes(120, 40, 170),
                              Colour::Bytes(255, 150, 20),
                              true,
                              false};
  return shape;
}

host::MeshPtr CarBodyMesh(const CarShape& shape) {
  // The key is the address, not the measures: a shape must outlive its entry and stay unchanged
  // after the first call, or the old mesh comes back for it.
  static std::map<const CarShape*, host::MeshPtr> made;
  host::MeshPtr& mesh = made[&shape];
  if (!mesh) {
    host::MeshBuilder b;
    Body(b, shape);
    mesh = b.BuildShared();
  }
  return mesh;
}

host::MeshPtr CarWheelMesh(const CarShape& shape, bool left) {
  // The side is part of the key, since left and right wheels are built with opposite signs.
  static std::map<std::pair<const CarShape*, bool>, host::MeshPtr> made;
  host::MeshPtr& mesh = made[{&shape, left}];
  if (!mesh) {
    host::MeshBuilder b;
    b.Wheel(shape.wheelRadius, shape.wheelWidth, shape.wheelRadius * 0.62f, kTyre, kRim, 5, 20,
            left ? -1.0f : 1.0f);
    mesh = b.BuildShared();
  }
  return mesh;
}

// Wheels go front left, front right, rear left, rear right: even indices lie at negative x, and
// the first two at positive z. The track is measured over the tyres' outer faces, so 2.04 with
// tyres 0.28 wide puts the centres at 0.88 either side. The height equals the radius, which rests
// the tyre on y = 0.
Vec3 WheelPlace(const CarShape& shape, int i) {
  float x = (i % 2 == 0 ? -0.5f : 0.5f) * (shape.track - shape.wheelWidth);
  float z = (i < 2 ? 0.5f : -0.5f) * shape.wheelBase;
  return {x, shape.wheelRadius, z};
}

CarModel BuildCarModel(host::Engine& engine, host::SceneObject& car, const CarShape& shape) {
  CarModel model{};
  model.body = &engine.CreateObject("Model", &car);
  Show(*model.body, CarBodyMesh(shape), LitPaint(), false);
  std::vector<host::WheelCollider*> colliders = car.FindAllInSubtree<host::WheelCollider>(true);
  for (int i = 0; i < 4; ++i) {
    host::SceneObject& wheel = engine.CreateObject(kWheelNames[i], &car);
    wheel.SetLocalPosition(WheelPlace(shape, i));
    Show(wheel, CarWheelMesh(shape, i % 2 == 0), LitPaint(), false);
    // Wheels follow the physics just when the car has exactly four colliders, paired by the order
    // they are found in, which must match kWheelNames. With another number they stay where
    // WheelPlace put them.
    if (colliders.size() == 4)
      wheel.Add<host::WheelPoseFollower>().wheel = *colliders[static_cast<size_t>(i)];
    model.wheels[static_cast<size_t>(i)] = &wheel;
  }
  return model;
}

}  // namespace content
