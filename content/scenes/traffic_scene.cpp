/*
 * Builds the cars and walkers that the traffic systems copy, and sets those systems up with the
 * open world's routes. Car kinds are first spread into one shape per colour, and each shape
 * becomes a template with a body, hull, wheels and driver; walkers get one template per set of
 * clothes. BuildTraffic ties this together: it switches off a holder, fills it with templates,
 * hands them to the system with the routes and the count, and last links the walkers' system to
 * the cars'.
 */
#include "content/scenes/traffic_scene.h"

#include <string>
#include <vector>

#include "content/models/car_model.h"
#include "content/models/look.h"
#include "content/world/traffic_network.h"
#include "host/colliders.h"
#include "host/layers.h"
#include "host/render/mesh_builder.h"
#include "host/traffic/pedestrians.h"
#include "host/wheel_collider.h"
#include "traffic/traffic_system_on_off.h"

namespace content {
namespace {

using host::Colour;
using host::SceneObject;
using host::Vec3;

// A kind of traffic car: its look (in each of its colours) and how it drives.
struct CarKind {
  // Shared by the kind's colours; PaintedShapes sets the paint on a copy.
  CarShape shape;
  std::vector<Colour> paints;
  // Also scales the springs and dampers, so a new value needs no retuning of the wheels.
  float mass;
  float speed_factor;
  float acceleration;
};

// Where a wheel's suspension sits above its wheel's centre when the car stands: the drawn
// body then stands on the simulated wheels.
constexpr float kRestTravel = 0.13f;
constexpr float kSuspension = 0.3f;

const std::vector<CarKind>& Kinds() {
  static const std::vector<CarKind> kinds = {
      {{"Hatchback",
        3.8f,
        1.72f,
        0.6f,
        0.2f,
        2.0f,
        0.56f,
        -0.35f,
        0.31f,
        0.2f,
        2.4f,
        1.8f,
        {},
        Colour::Bytes(30, 30, 34),
        false,
        false},
       {Colour::Bytes(46, 104, 196), Colour::Bytes(236, 236, 232), Colour::Bytes(70, 150, 80)},
       1050,
       0.95f,
       2.3f},
      {{"Saloon",
        4.5f,
        1.8f,
        0.56f,
        0.2f,
        2.2f,
        0.5f,
        -0.15f,
        0.32f,
        0.22f,
        2.7f,
        1.9f,
        {},
        Colour::Bytes(200, 200, 205),
        false,
        false},
       {Colour::Bytes(168, 172, 178), Colour::Bytes(128, 24, 30), Colour::Bytes(34, 36, 42),
        Colour::Bytes(246, 196, 30)},
       1300,
       1.0f,
       2.2f},
      {{"Van",
        4.9f,
        1.95f,
        1.05f,
        0.26f,
        3.5f,
        0.72f,
        -0.55f,
        0.34f,
        0.24f,
        3.0f,
        2.05f,
        {},
        Colour::Bytes(40, 40, 44),
        false,
        false},
       {Colour::Bytes(240, 240, 236), Colour::Bytes(226, 112, 30)},
       1800,
       0.85f,
       1.7f},
      {{"Pickup",
        5.0f,
        1.95f,
        0.72f,
        0.34f,
        1.8f,
        0.62f,
        0.9f,
        0.38f,
        0.26f,
        3.1f,
        2.08f,
        {},
        Colour::Bytes(230, 230, 230),
        false,
        true},
       {Colour::Bytes(52, 92, 60), Colour::Bytes(110, 112, 118)},
       1900,
       0.9f,
       1.9f},
  };
  return kinds;
}

// One shape per kind and colour; the car models keep a mesh per shape, so these stay put.
const std::vector<std::pair<const CarKind*, CarShape>>& PaintedShapes() {
  // Filled once, on the first call. The kind pointers stay valid because the vector in Kinds is
  // static and never changed. The kinds have 3, 4, 2 and 2 paints, which gives 11 shapes.
  static const std::vector<std::pair<const CarKind*, CarShape>> shapes = [] {
    std::vector<std::pair<const CarKind*, CarShape>> out;
    for (const CarKind& kind : Kinds())
      for (Colour paint : kind.paints) {
        CarShape s = kind.shape;
        s.paint = paint;
        out.push_back({&kind, s});
      }
    return out;
  }();
  return shapes;
}

// The number runs on across the kinds: after three hatchbacks the first saloon is "Traffic Saloon
// 4".
SceneObject& TrafficCarTemplate(host::Engine& engine, SceneObject& parent, const CarKind& kind,
                                const CarShape& shape, int number) {
  SceneObject& car = engine.CreateObject(
      std::string("Traffic ") + shape.name + " " + std::to_string(number), &parent);
  car.set_layer(host::kCarLayer);
  car.set_tag("Traffic");
  auto& body = car.Add<host::RigidBody>();
  body.set_mass(kind.mass);
  body.set_angularDrag(0.1f);
  auto& hull = car.Add<host::BoxCollider>();
  // One box stands for the whole car. It takes in 70% of the cabin's height, or a flat 0.2 above
  // the body where there is a truck bed, so its top is not the roof line.
  const float height = shape.bodyHeight + (shape.truckBed ? 0.2f : shape.cabinHeight * 0.7f);
  hull.set_size({shape.width * 0.96f, height, shape.length * 0.97f});
  // Raising the centre by half the height puts the underside exactly at the clearance, which
  // leaves the wheels to carry the car.
  hull.set_center({0, shape.clearance + height / 2, 0});
  // The centre of mass low between the axles keeps it on its wheels in a bend.
  body.set_centerOfMass({0, shape.clearance + 0.15f, 0});
  const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  for (int i = 0; i < 4; ++i) {
    Vec3 at = WheelPlace(shape, i);
    SceneObject& w = engine.CreateObject(names[i], &car);
    // Only x and z come from WheelPlace. With a radius of 0.3 the mount sits at 0.43, and a wheel
    // hanging 0.13 below it just touches the ground at 0.
    w.SetLocalPosition({at.x, shape.wheelRadius + kRestTravel, at.z});
    auto& wheel = w.Add<host::WheelCollider>();
    wheel.radius = shape.wheelRadius;
    wheel.suspensionDistance = kSuspension;
    // Spring and damper grow with the mass, so a heavy kind sinks no deeper than a light one: the
    // hatchback's 1050 gives 27300 per wheel, the van's 1800 gives 46800.
    wheel.suspensionSpring = kind.mass * 26;
    wheel.suspensionDamper = kind.mass * 3.2f;
    wheel.mass = 18;
  }
  // Glass in the body: forty cars cost forty draws fewer.
  BuildCarModel(engine, car, shape, true, false);
  auto& driver = car.Add<host::traffic::TrafficCar>();
  driver.speedFactor = kind.speed_factor;
  driver.acceleration = kind.acceleration;
  driver.rideHeight = 0.05f;
  return car;
}

// A walker: a body with arms and head, and two legs that swing from the hips.
struct Clothes {
  Colour shirt, trousers, skin, hair;
};
constexpr Clothes kClothes[] = {
    {Colour::Bytes(200, 50, 50), Colour::Bytes(40, 50, 80), Colour::Bytes(230, 190, 160),
     Colour::Bytes(60, 40, 30)},
    {Colour::Bytes(50, 110, 200), Colour::Bytes(70, 70, 76), Colour::Bytes(170, 120, 90),
     Colour::Bytes(20, 20, 20)},
    {Colour::Bytes(240, 200, 60), Colour::Bytes(90, 70, 50), Colour::Bytes(120, 80, 60),
     Colour::Bytes(30, 25, 20)},
    {Colour::Bytes(80, 160, 90), Colour::Bytes(40, 40, 44), Colour::Bytes(240, 205, 180),
     Colour::Bytes(200, 160, 80)},
    {Colour::Bytes(235, 235, 235), Colour::Bytes(50, 60, 110), Colour::Bytes(200, 150, 110),
     Colour::Bytes(90, 60, 40)},
    {Colour::Bytes(140, 70, 160), Colour::Bytes(30, 30, 34), Colour::Bytes(150, 100, 70),
     Colour::Bytes(15, 15, 15)},
};
// Height of the leg's pivot above the ground. LegMesh follows a change of it, but the heights in
// UpperBody are fixed numbers and would have to be moved too.
constexpr float kHip = 0.88f;

// Heights count from the ground. The torso spans 0.87 to 1.49, so its lower edge just overlaps the
// legs' tops at kHip.
host::MeshPtr UpperBody(const Clothes& c) {
  host::MeshBuilder b;
  b.Paint(c.shirt);
  b.Place({0, 1.18f, 0});
  b.Box({0.44f, 0.62f, 0.26f});
  for (float x : {-0.29f, 0.29f}) {
    b.Place({x, 1.2f, 0});
    b.Box({0.12f, 0.56f, 0.14f});
    b.Paint(c.skin);
    // The sleeve ends at 1.2 - 0.28 = 0.92, where the top of the hand meets it.
    b.Place({x, 0.87f, 0});
    b.Box({0.1f, 0.1f, 0.11f});
    // The paint holds until it is changed, so without this the second sleeve would come out in
    // skin colour.
    b.Paint(c.shirt);
  }
  b.Paint(c.skin);
  b.Place({0, 1.63f, 0});
  b.Box({0.23f, 0.25f, 0.23f});
  b.Paint(c.hair);
  b.Place({0, 1.78f, -0.01f});
  b.Box({0.25f, 0.07f, 0.25f});
  return b.BuildShared();
}

// The origin is the hip, so turning the leg's object swings it from there. The trousers reach down
// to -0.80 and the shoe on to -0.88, which is ground level once the leg hangs at kHip.
host::MeshPtr LegMesh(const Clothes& c) {
  host::MeshBuilder b;
  b.Paint(c.trousers);
  b.Place({0, -kHip / 2 + 0.04f, 0});
  b.Box({0.17f, kHip - 0.08f, 0.19f});
  b.Paint(Colour::Bytes(30, 28, 26));
  // Shifted forward so that the heel stays flush with the trousers at -0.095 while the toe reaches
  // 0.175.
  b.Place({0, -kHip + 0.04f, 0.04f});
  b.Box({0.18f, 0.08f, 0.27f});
  return b.BuildShared();
}

}  // namespace

// Nothing here switches the templates off, so the parent must already be inactive if they are not
// to run as cars themselves.
std::vector<SceneObject*> BuildTrafficCarKinds(host::Engine& engine, SceneObject& parent) {
  std::vector<SceneObject*> out;
  int n = 0;
  for (const auto& [kind, shape] : PaintedShapes())
    out.push_back(&TrafficCarTemplate(engine, parent, *kind, shape, ++n));
  return out;
}

// The same holds for the walkers' parent. Each gets a body and two legs as separate objects, so
// that the legs can move on their own.
std::vector<SceneObject*> BuildPedestrianKinds(host::Engine& engine, SceneObject& parent) {
  std::vector<SceneObject*> out;
  int n = 0;
  for (const Clothes& c : kClothes) {
    SceneObject& walker = engine.CreateObject("Pedestrian " + std::to_string(++n), &parent);
    Show(engine.CreateObject("Body", &walker), UpperBody(c), LitPaint(), false);
    // One mesh serves both legs, as it is the same on its left and right sides.
    host::MeshPtr leg = LegMesh(c);
    for (auto [name, x] : {std::pair{"Leg L", -0.11f}, std::pair{"Leg R", 0.11f}}) {
      SceneObject& o = engine.CreateObject(name, &walker);
      o.SetLocalPosition({x, kHip, 0});
      Show(o, leg, LitPaint(), false);
    }
    walker.Add<host::traffic::Pedestrian>();
    out.push_back(&walker);
  }
  return out;
}

host::traffic::TrafficSystem& BuildTraffic(host::Engine& engine, SceneObject& root,
                                           SceneObject* viewer) {
  // Templates under an inactive holder: the copies are the traffic.
  SceneObject& car_kinds = engine.CreateObject("Car kinds", &root);
  // Comes before the templates are made, so that they are inactive in the scene from the start.
  car_kinds.SetActiveFlag(false);
  auto& traffic = root.Add<host::traffic::TrafficSystem>();
  traffic.roads = OpenWorldRoads();
  for (SceneObject* kind : BuildTrafficCarKinds(engine, car_kinds))
    traffic.kinds.emplace_back(*kind);
  traffic.carCount = kTrafficCars;
  // Without a viewer the system keeps its own default.
  if (viewer != nullptr) traffic.viewer = *viewer;

  // Given no parent, unlike the car kinds, so the walkers do not move or switch off with root
  // through the hierarchy.
  SceneObject& people = engine.CreateObject("Pedestrians");
  people.Add<traffic_system_on_off>();
  SceneObject& people_kinds = engine.CreateObject("Pedestrian kinds", &people);
  people_kinds.SetActiveFlag(false);
  auto& walkers = people.Add<host::traffic::PedestrianSystem>();
  walkers.walks = OpenWorldWalks();
  for (SceneObject* kind : BuildPedestrianKinds(engine, people_kinds))
    walkers.kinds.emplace_back(*kind);
  walkers.count = kPedestrians;
  traffic.pedestrians = walkers;
  return traffic;
}

}  // namespace content
