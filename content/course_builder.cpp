#include "content/course_builder.h"

#include <cmath>

#include "content/look.h"
#include "host/render/mesh_builder.h"

namespace content {

std::vector<GatePlace> PlaceAlong(const std::vector<host::Vec3>& route, int count) {
  std::vector<float> lengths{0};
  for (size_t i = 1; i < route.size(); ++i)
    lengths.push_back(lengths.back() + host::Distance(route[i - 1], route[i]));
  float total = lengths.back();
  std::vector<GatePlace> places;
  size_t segment = 1;
  for (int k = 0; k < count; ++k) {
    // Gate k sits at (k + 1) / (count + 1) of the way, so none stands on the start point.
    float at = total * static_cast<float>(k + 1) / static_cast<float>(count + 1);
    while (segment + 1 < route.size() && lengths[segment] < at) ++segment;
    host::Vec3 a = route[segment - 1], b = route[segment];
    float span = lengths[segment] - lengths[segment - 1];
    float t = span > 0 ? (at - lengths[segment - 1]) / span : 0;
    host::Vec3 d = b - a;
    places.push_back({a + d * t, std::atan2(d.x, d.z) * host::kRadToDeg});
  }
  return places;
}

namespace {

// A gate is an arch over the road, as wide as its trigger; the finish is chequered.
host::MeshPtr GateMesh(bool finish) {
  auto make = [](bool chequered) {
    host::MeshBuilder b;
    b.Paint(chequered ? host::Colour::Bytes(240, 240, 240) : host::Colour::Bytes(255, 140, 20));
    b.Arch(14, 7.5f, 0.8f, 10);
    b.Paint(chequered ? host::Colour::Bytes(30, 30, 30) : host::Colour::Bytes(255, 236, 120));
    for (float side : {-1.0f, 1.0f}) {
      b.Place({side * 6.6f, 0.15f, 0});
      b.Box({1.4f, 0.3f, 1.4f});  // feet
    }
    return b.BuildShared();
  };
  static const host::MeshPtr gate = make(false), last = make(true);
  return finish ? last : gate;
}

}  // namespace

namespace detail {

host::SceneObject& MakeGate(host::Engine& engine, host::SceneObject& root, int number,
                            const GatePlace& place) {
  host::SceneObject& gate = engine.CreateObject("gate " + std::to_string(number), &root);
  // The route runs on the road; the trigger stands on it, reaching a little below.
  gate.SetPosition(place.position + host::Vec3{0, kGateLift, 0});
  gate.SetEulerAngles({0, place.heading, 0});
  auto& trigger = gate.Add<host::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {14, 6, 2};  // across the road, head-high, thin along it
  Show(gate, GateMesh(number == 0), LitPaint(), false);
  return gate;
}

}  // namespace detail
}  // namespace content
