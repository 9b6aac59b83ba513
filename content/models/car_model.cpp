/*
 * Builds car models from the numbers in a CarShape. Body and Glass lay coloured solids into a
 * MeshBuilder, both taking the cabin's outline from CabinOf so that glass, roof and pillars meet.
 * The mesh functions run them on first request and keep the results in static maps keyed by the
 * shape's address, so later requests share one mesh. BuildCarModel then hangs those meshes on
 * child objects of a car, sets the wheels with WheelPlace and ties them to the car's wheel
 * colliders when there are four.
 */
#include "content/models/car_model.h"

#include <map>

#include "content/models/look.h"
#include "host/render/mesh_builder.h"
#include "host/render/wheel_pose_follower.h"

namespace content {
namespace {

using host::Colour;
using host::Mesh;
using host::Vec3;

constexpr Colour kGlass = Colour::Bytes(38, 52, 70);
constexpr Colour kDark = Colour::Bytes(28, 28, 32);
constexpr Colour kHeadlight = Colour::Bytes(255, 246, 210);
constexpr Colour kTaillight = Colour::Bytes(200, 20, 24);
constexpr Colour kTyre = Colour::Bytes(34, 34, 36);
constexpr Colour kRim = Colour::Bytes(200, 204, 210);

// The order is the index order of WheelPlace and of CarModel::wheels: even indices are left
// wheels, and the first two are the front pair.
const char* kWheelNames[4] = {"WheelModel FL", "WheelModel FR", "WheelModel RL", "WheelModel RR"};

// A six-sided solid: a base rectangle (`w0` wide, z from `z0` to `z1`, at `y0`) under a top
// rectangle (`w1` wide, z from `t0` to `t1`, at `y1`, its front edge `drop` lower).
void Hull(host::MeshBuilder& b, float y0, float y1, float w0, float z0, float z1, float w1,
          float t0, float t1, float drop = 0, float x = 0) {
  // The corners below are already in model space, so the place left by an earlier part is cleared
  // first.
  b.Place({});
  const Vec3 bl{x - w0 / 2, y0, z0}, br{x + w0 / 2, y0, z0}, fl{x - w0 / 2, y0, z1},
      fr{x + w0 / 2, y0, z1};
  // t0 and t1 are positions along z, not insets from the base. Only the front pair of corners
  // takes the drop, so the top slopes evenly from its rear edge to its front edge.
  const Vec3 tbl{x - w1 / 2, y1, t0}, tbr{x + w1 / 2, y1, t0}, tfl{x - w1 / 2, y1 - drop, t1},
      tfr{x + w1 / 2, y1 - drop, t1};
  // Each face is given its plain outward axis, even where a narrower or shorter top makes the face
  // lean.
  b.Quad(tbl, tbr, tfr, tfl, {0, 1, 0});
  b.Quad(bl, fl, fr, br, {0, -1, 0});
  b.Quad(fl, fr, tfr, tfl, {0, 0, 1});
  b.Quad(bl, br, tbr, tbl, {0, 0, -1});
  b.Quad(bl, fl, tfl, tbl, {-1, 0, 0});
  b.Quad(br, fr, tfr, tbr, {1, 0, 0});
}

// The glasshouse's outline: base and roof, lengthwise.
struct Cabin {
  float y0, y1, w0, w1, z0, z1, t0, t1;
};
// The base is sunk 0.02 into the lower body so that no gap shows between them. The first player
// car has its base at 0.18 + 0.48 - 0.02 = 0.64, running from z -1.3 to 0.7, and the rakes cut its
// roof to -0.6 to -0.05. The two rakes together must stay below cabinLength, or the roof's ends
// would cross.
Cabin CabinOf(const CarShape& s) {
  const float base = s.clearance + s.bodyHeight - 0.02f;
  const float back = s.cabinShift - s.cabinLength / 2, front = s.cabinShift + s.cabinLength / 2;
  return {base,          base + s.cabinHeight, s.width * 0.84f,    s.width * 0.74f, back, front,
          back + s.rakeBack, front - s.rakeFront};
}

// Adds everything opaque on the car except its wheels. The order of parts does not affect the
// shape, but each one has to set its own colour and place, because the builder keeps the last ones
// it was given.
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
  const float front = s.length * 0.5f;
  // The lower body, its bonnet falling to the nose, its sills a little in from the wheels.
  b.Paint(s.paint);
  // The top is one plane from tail to nose, so noseDrop is spread over the car's whole length and
  // not over the bonnet alone.
  Hull(b, s.clearance, top, s.width, -front, front, s.width, -front + 0.08f, front - 0.05f,
       s.noseDrop);
  // Dark wheel wells make the wheels read against the paint.
  for (float z : {s.wheelBase * 0.5f, -s.wheelBase * 0.5f})
    part(kDark, {0, s.wheelRadius * 0.9f, z},
         {s.width + 0.02f, s.wheelRadius * 1.2f, s.wheelRadius * 2.3f});
  // The glasshouse: glass of its own (see-through), a dark inside with two head rests behind
  // it, and a roof and four pillars along the glass's slopes in the paint.
  const Cabin c = CabinOf(s);
  // The dark inside stands on the roof's smaller footprint, not the glass's base, and ends 0.06
  // below the roof. That keeps it clear of the sloping glass on all sides.
  b.Paint(kDark);
  Hull(b, c.y0, c.y1 - 0.06f, c.w1 - 0.1f, c.t0, c.t1, c.w1 - 0.12f, c.t0 + 0.05f, c.t1 - 0.05f);
  for (float x : {-1.0f, 1.0f})
    part(Colour::Bytes(70, 70, 76), {x * s.width * 0.2f, c.y0 + s.cabinHeight * 0.62f,
                                     c.t0 + (c.t1 - c.t0) * 0.42f},
         {s.width * 0.2f, s.cabinHeight * 0.3f, 0.12f});
  b.Paint(s.paint);
  // The roof starts 0.01 below the glass's top edge and overhangs it slightly all round, which
  // hides the seam.
  Hull(b, c.y1 - 0.01f, c.y1 + 0.06f, c.w1 + 0.02f, c.t0 - 0.02f, c.t1 + 0.02f, c.w1 - 0.04f,
       c.t0, c.t1);
  for (float side : {-1.0f, 1.0f}) {
    // Hull takes a single x for both ends, so a pillar leans lengthwise but not sideways. It
    // stands midway between where the glass's side is at the base and at the roof: for a width of
    // 1.9, between 0.753 and 0.663, at 0.708.
    const float x0 = side * (c.w0 / 2 - 0.045f), x1 = side * (c.w1 / 2 - 0.04f);
    const float x = (x0 + x1) / 2;
    Hull(b, c.y0, c.y1, 0.1f, c.z1 - 0.12f, c.z1, 0.1f, c.t1 - 0.1f, c.t1, 0, x);  // windscreen's
    Hull(b, c.y0, c.y1, 0.1f, c.z0, c.z0 + 0.14f, 0.1f, c.t0, c.t0 + 0.12f, 0, x);  // rear's
  }
  // Bumpers, grille and lamps.
  float bumper_y = s.clearance + 0.14f;
  // The bumpers are centred on the body's ends, so half of their 0.16 depth sticks out.
  part(kDark, {0, bumper_y, front}, {s.width * 0.98f, 0.22f, 0.16f});
  part(kDark, {0, bumper_y, -front}, {s.width * 0.98f, 0.22f, 0.16f});
  part(kDark, {0, s.clearance + s.bodyHeight * 0.5f, front + 0.01f},
       {s.width * 0.4f, 0.14f, 0.04f});
  for (float x : {-1.0f, 1.0f}) {
    // HeadlampPlace repeats this position and LampGlowMesh this size. Change all three together,
    // or the glow will sit off the lamp.
    part(kHeadlight, {x * s.width * 0.33f, s.clearance + s.bodyHeight * 0.68f, front + 0.01f},
         {s.width * 0.2f, 0.11f, 0.04f});
    part(kTaillight, {x * s.width * 0.35f, s.clearance + s.bodyHeight * 0.7f, -front - 0.01f},
         {s.width * 0.22f, 0.1f, 0.04f});
  }
  // A stripe over the bonnet in the trim colour, or a scoop.
  float bonnet = front - c.z1;
  // The stripe needs some length: it starts 0.05 ahead of the windscreen's foot and ends 0.08
  // short of the nose, so the 0.3 limit leaves it at least 0.17 long. Beds and boxes go without.
  if (!s.truckBed && !s.cargoBox && bonnet > 0.3f) {
    b.Paint(s.trim);
    const float z0 = c.z1 + 0.05f, z1 = front - 0.08f;
    // The fall is noseDrop's share for the stripe's own length, which keeps the stripe nearly
    // parallel to the bonnet. On the first player car it runs from 0.75 to 2.07 and falls 0.14 *
    // 1.32 / 4.3, about 0.043.
    const float y = top + 0.005f, fall = s.noseDrop * (z1 - z0) / (2 * front);
    // The scoop is placed by fractions of the bonnet's length, so it scales with the car; its
    // lowered front edge makes it a wedge.
    if (s.scoop)
      Hull(b, y - 0.1f, y + 0.12f, s.width * 0.3f, z0 + bonnet * 0.35f, z0 + bonnet * 0.75f,
           s.width * 0.26f, z0 + bonnet * 0.38f, z0 + bonnet * 0.6f, 0.08f);
    else
      Hull(b, y - 0.05f, y + 0.015f, s.width * 0.16f, z0, z1, s.width * 0.16f, z0, z1, fall);
  }
  if (s.spoiler) {
    float z = -front + 0.25f;
    // The posts are 0.24 tall and centred 0.12 above the body, so they stand on it. The wing's
    // underside is at 0.235, just low enough to overlap their tops.
    for (float x : {-1.0f, 1.0f})
      part(kDark, {x * s.width * 0.3f, top + 0.12f, z}, {0.06f, 0.24f, 0.1f});
    part(s.trim, {0, top + 0.26f, z - 0.05f}, {s.width * 0.92f, 0.05f, 0.34f});
  }
  if (s.truckBed) {
    // The load bed: low walls behind the cabin and a tailgate.
    float bed_front = c.z0 - 0.05f, bed_back = -front + 0.02f;
    // For the pickup the bed runs from z -2.63 to -0.05, so it is 2.58 long around a middle of
    // -1.34.
    float bed_len = bed_front - bed_back, mid = (bed_front + bed_back) * 0.5f;
    for (float x : {-1.0f, 1.0f})
      part(s.paint, {x * (s.width * 0.5f - 0.05f), top + 0.22f, mid}, {0.1f, 0.44f, bed_len});
    part(s.paint, {0, top + 0.22f, bed_back + 0.05f}, {s.width, 0.44f, 0.1f});
    part(kDark, {0, top + 0.01f, mid}, {s.width - 0.2f, 0.02f, bed_len - 0.1f});
    // A bar resting on the roof: its underside is 0.06 above c.y1, exactly where the roof panel
    // ends.
    part(s.trim, {0, c.y1 + 0.1f, c.t0 + (c.t1 - c.t0) * 0.7f}, {s.width * 0.7f, 0.08f, 0.18f});
  }
  if (s.cargoBox) {
    // The box: taller than the cab, from behind it to the tail, a stripe down each side.
    const float z0 = -front + 0.05f, z1 = c.z0 - 0.08f, h = s.cabinHeight + 0.45f;
    // The box's height is counted from the body's top, so it rises 0.41 above the roof panel
    // whatever the cabin's height. The lorry's is 1.3 high and 3.22 long.
    part(s.paint, {0, top + h / 2, (z0 + z1) / 2}, {s.width, h, z1 - z0}, 0.05f);
    // The stripes stand 0.015 out from the box's sides; flush with them, the two surfaces would
    // flicker.
    for (float x : {-1.0f, 1.0f})
      part(s.trim, {x * (s.width / 2 + 0.005f), top + h * 0.45f, (z0 + z1) / 2},
           {0.02f, 0.22f, (z1 - z0) * 0.9f});
    part(kDark, {0, top + h * 0.5f, z0 - 0.005f}, {0.04f, h * 0.9f, 0.02f});  // the doors' seam
  }
}

void Glass(host::MeshBuilder& b, const CarShape& s) {
  const Cabin c = CabinOf(s);
  // The see-through part is in the vertex alpha. CarBodyMesh overwrites it with 1 when the glass
  // goes into the body.
  b.Paint(Colour{kGlass.r, kGlass.g, kGlass.b, 0.55f});
  Hull(b, c.y0, c.y1, c.w0, c.z0, c.z1, c.w1, c.t0, c.t1);
}

}  // namespace

// A coupe, a muscle car, a hatchback, a pickup and a lorry. Their wheels sit where each car's
// physics has them, so only the bodies and the rims differ.
const std::array<CarShape, 5>& PlayerCarShapes() {
  // Values are given by position, so they must keep CarShape's field order. The array is static
  // because the mesh caches use each shape's address as their key. Two shapes may share a name
  // only if their truckBed differs, since Silhouette keys its pictures by those two.
  static const std::array<CarShape, 5> shapes = {{
      {"SportsCar (2)", 4.3f, 1.9f, 0.48f, 0.18f, 2.0f, 0.44f, -0.3f, 0.34f, 0.28f, 2.6f, 2.04f,
       Colour::Bytes(206, 32, 36), Colour::Bytes(245, 245, 245), true, false, 0.75f, 0.7f, 0.14f,
       false, false, Colour::Bytes(60, 62, 68), 5},
      {"SportsCar (3)", 4.7f, 1.95f, 0.6f, 0.17f, 1.7f, 0.44f, -0.6f, 0.35f, 0.28f, 2.7f, 2.09f,
       Colour::Bytes(34, 92, 196), Colour::Bytes(20, 20, 24), false, false, 0.5f, 0.4f, 0.04f,
       true, false, Colour::Bytes(214, 216, 222), 8},
      {"SportsCar (5)", 3.9f, 1.82f, 0.55f, 0.16f, 2.4f, 0.6f, -0.4f, 0.34f, 0.3f, 2.55f, 2.04f,
       Colour::Bytes(244, 190, 24), Colour::Bytes(20, 20, 24), false, false, 0.7f, 0.12f, 0.1f,
       false, false, Colour::Bytes(24, 24, 28), 4},
      {"Truck", 5.3f, 2.1f, 0.8f, 0.42f, 1.8f, 0.75f, 0.9f, 0.48f, 0.36f, 3.3f, 2.24f,
       Colour::Bytes(58, 128, 74), Colour::Bytes(250, 170, 30), false, true, 0.3f, 0.06f, 0.0f,
       false, false, Colour::Bytes(200, 204, 210), 6},
      {"SportsCar (6)", 5.0f, 2.0f, 0.62f, 0.3f, 1.5f, 0.85f, 1.6f, 0.36f, 0.3f, 2.75f, 2.14f,
       Colour::Bytes(232, 234, 238), Colour::Bytes(30, 90, 200), false, false, 0.3f, 0.0f, 0.0f,
       false, true, Colour::Bytes(30, 90, 200), 3},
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
                              false,
                              0.6f,
                              0.5f,
                              0.1f,
                              true,
                              false,
                              kRim,
                              5};
  return shape;
}

// The flag is part of the key, so one shape can have both kinds of body side by side.
host::MeshPtr CarBodyMesh(const CarShape& shape, bool glass_apart) {
  static std::map<std::pair<const CarShape*, bool>, host::MeshPtr> made;
  // The lookup inserts a null entry when there is none, and the reference lets the code below fill
  // that entry in place.
  host::MeshPtr& mesh = made[{&shape, glass_apart}];
  if (!mesh) {
    host::MeshBuilder b;
    Body(b, shape);
    if (!glass_apart) {
      // The glass gets a builder of its own so that its alpha can be changed without going through
      // the body's vertices.
      host::MeshBuilder glass;
      Glass(glass, shape);
      Mesh opaque = glass.Build();
      for (Colour& c : opaque.colours) c.a = 1;
      // Body leaves its last part's place and colour on the builder; both go back to neutral
      // before the glass is added.
      b.Place({});
      b.Paint(Colour::White());
      b.Append(opaque);
    }
    mesh = b.BuildShared();
  }
  return mesh;
}

host::MeshPtr CarGlassMesh(const CarShape& shape) {
  static std::map<const CarShape*, host::MeshPtr> made;
  host::MeshPtr& mesh = made[&shape];
  if (!mesh) {
    host::MeshBuilder b;
    Glass(b, shape);
    mesh = b.BuildShared();
  }
  return mesh;
}

host::MeshPtr CarWheelMesh(const CarShape& shape, bool left) {
  static std::map<std::pair<const CarShape*, bool>, host::MeshPtr> made;
  host::MeshPtr& mesh = made[{&shape, left}];
  if (!mesh) {
    host::MeshBuilder b;
    // The rim takes 62% of the wheel's radius, and the last argument picks the side it faces. The
    // far wheel uses the same radius, width and colours, so swapping the two does not change the
    // wheel's size.
    b.Wheel(shape.wheelRadius, shape.wheelWidth, shape.wheelRadius * 0.62f, kTyre, shape.rim,
            shape.spokes, 20, left ? -1.0f : 1.0f);
    mesh = b.BuildShared();
  }
  return mesh;
}

namespace {

// Beyond some 20 units a wheel is a couple of dozen pixels across: ten sides and no spokes
// look the same there, at half the triangles.
constexpr float kFarWheelFrom = 20;

host::MeshPtr FarCarWheelMesh(const CarShape& shape, bool left) {
  static std::map<std::pair<const CarShape*, bool>, host::MeshPtr> made;
  host::MeshPtr& mesh = made[{&shape, left}];
  if (!mesh) {
    host::MeshBuilder b;
    b.Wheel(shape.wheelRadius, shape.wheelWidth, shape.wheelRadius * 0.62f, kTyre, shape.rim, 0,
            10, left ? -1.0f : 1.0f);
    mesh = b.BuildShared();
  }
  return mesh;
}

}  // namespace

// The rim follows the radius given here, not the shape's own. The radius is part of the key and is
// compared exactly, so even a tiny difference makes another mesh.
host::MeshPtr CarWheelMeshBothSides(const CarShape& shape, float radius) {
  static std::map<std::pair<const CarShape*, float>, host::MeshPtr> made;
  host::MeshPtr& mesh = made[{&shape, radius}];
  if (!mesh) {
    host::MeshBuilder b;
    for (float side : {-1.0f, 1.0f})
      b.Wheel(radius, shape.wheelWidth, radius * 0.62f, kTyre, shape.rim, shape.spokes, 20, side);
    mesh = b.BuildShared();
  }
  return mesh;
}

// For the first player car and side 1 this gives x 0.627, y about 0.506 and z 2.16, the centre of
// the lamp box in Body.
Vec3 HeadlampPlace(const CarShape& shape, float side) {
  return {side * shape.width * 0.33f, shape.clearance + shape.bodyHeight * 0.68f,
          shape.length * 0.5f + 0.01f};
}

host::MeshPtr LampGlowMesh(const CarShape& shape) {
  static std::map<const CarShape*, host::MeshPtr> made;
  host::MeshPtr& mesh = made[&shape];
  if (!mesh) {
    host::MeshBuilder b;
    b.Paint(Colour::Bytes(255, 250, 226));
    // The mesh is built around the origin, to be put at HeadlampPlace. It is 0.02 wider and taller
    // than the lamp in the body and sits 0.02 further forward, so it covers that lamp completely
    // from the front.
    b.Place({0, 0, 0.02f});
    b.Box({shape.width * 0.2f + 0.02f, 0.13f, 0.04f});
    mesh = b.BuildShared();
  }
  return mesh;
}

Vec3 WheelPlace(const CarShape& shape, int i) {
  // The track is measured over the tyres' outer faces, so one wheel width comes off to get the
  // distance between centres. With a track of 2.04 and a width of 0.28 the centres are at 0.88
  // either side, and the outer faces at 1.02.
  float x = (i % 2 == 0 ? -0.5f : 0.5f) * (shape.track - shape.wheelWidth);
  float z = (i < 2 ? 0.5f : -0.5f) * shape.wheelBase;
  // A height of one radius makes the tyre touch y = 0.
  return {x, shape.wheelRadius, z};
}

CarModel BuildCarModel(host::Engine& engine, host::SceneObject& car, const CarShape& shape,
                       bool wheels, bool see_through_glass) {
  // Zeroed, so the wheel pointers are null when the model is built without wheels.
  CarModel model{};
  model.body = &engine.CreateObject("Model", &car);
  Show(*model.body, CarBodyMesh(shape, see_through_glass), LitPaint(), false);
  if (see_through_glass)
    Show(engine.CreateObject("Glass", model.body), CarGlassMesh(shape), GlassPaint(), false);
  if (!wheels) return model;
  std::vector<host::WheelCollider*> colliders = car.FindAllInSubtree<host::WheelCollider>(true);
  for (int i = 0; i < 4; ++i) {
    host::SceneObject& wheel = engine.CreateObject(kWheelNames[i], &car);
    wheel.SetLocalPosition(WheelPlace(shape, i));
    host::MeshRenderer& drawn = Show(wheel, CarWheelMesh(shape, i % 2 == 0), LitPaint(), false);
    drawn.farMesh = FarCarWheelMesh(shape, i % 2 == 0);
    drawn.farFrom = kFarWheelFrom;
    // Wheel i follows the i-th collider found, so the car's colliders must come in the order of
    // kWheelNames. With any other number of them the wheels stay where WheelPlace put them.
    if (colliders.size() == 4)
      wheel.Add<host::WheelPoseFollower>().wheel = *colliders[static_cast<size_t>(i)];
    model.wheels[static_cast<size_t>(i)] = &wheel;
  }
  return model;
}

}  // namespace content
