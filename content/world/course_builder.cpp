#include "content/world/course_builder.h"

#include <cmath>

#include "content/models/look.h"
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

constexpr host::Colour kWhite = host::Colour::Bytes(240, 240, 240);
constexpr host::Colour kBlack = host::Colour::Bytes(30, 30, 30);

// A gate is an arch over the road, as wide as its trigger, standing on the road below its
// trigger's middle; the last one is chequered. The finish is a chequered line on the road.
host::MeshPtr GateMesh(detail::GateLook look) {
  auto arch = [](bool chequered) {
    host::MeshBuilder b;
    b.Place({0, -kGateLift, 0});
    b.Paint(chequered ? kWhite : host::Colour::Bytes(255, 140, 20));
    b.Arch(14, 7.5f, 0.8f, 10);
    if (chequered) {
      // A chequered banner under the top of the arch.
      for (int i = 0; i < 10; ++i)
        for (int row = 0; row < 2; ++row) {
          b.Paint((i + row) % 2 == 0 ? kBlack : kWhite);
          b.Place({-4.5f + static_cast<float>(i), 7.5f - kGateLift - 2.3f + 0.9f * row, 0});
          b.Box({1, 0.9f, 0.12f});
        }
    }
    b.Paint(chequered ? kBlack : host::Colour::Bytes(255, 236, 120));
    for (float side : {-1.0f, 1.0f}) {
      b.Place({side * 6.6f, 0.15f - kGateLift, 0});
      b.Box({1.4f, 0.3f, 1.4f});  // feet
    }
    return b.BuildShared();
  };
  auto line = [] {
    host::MeshBuilder b;
    for (int i = 0; i < 12; ++i)
      for (int row = 0; row < 2; ++row) {
        b.Paint((i + row) % 2 == 0 ? kBlack : kWhite);
        b.Place(
            {-5.5f + static_cast<float>(i), 0.18f - kGateLift, -0.5f + static_cast<float>(row)});
        b.Box({1, 0.04f, 1});
      }
    return b.BuildShared();
  };
  static const host::MeshPtr gate = arch(false), last = arch(true), finish = line();
  switch (look) {
    case detail::GateLook::kGate:
      return gate;
    case detail::GateLook::kLastGate:
      return last;
    case detail::GateLook::kFinish:
      return finish;
  }
  return gate;
}

}  // namespace

namespace detail {

host::SceneObject& MakeGate(host::Engine& engine, host::SceneObject& root, int number,
                            const GatePlace& place, GateLook look) {
  host::SceneObject& gate = engine.CreateObject("gate " + std::to_string(number), &root);
  // The route runs on the road; the trigger stands on it, reaching a little below.
  gate.SetPosition(place.position + host::Vec3{0, kGateLift, 0});
  gate.SetEulerAngles({0, place.heading, 0});
  auto& trigger = gate.Add<host::BoxCollider>();
  trigger.set_isTrigger(true);
  trigger.set_size({14, 6, 2});  // across the road, head-high, thin along it
  Show(gate, GateMesh(look), LitPaint(), false);
  return gate;
}

}  // namespace detail
}  // namespace content
