/*
 * Supplies the materials, light and camera settings that scene builders share. The material
 * functions each make one object on their first call and hand back that same pointer afterwards,
 * so changing a material through it changes everything drawn with it. Show ties a mesh and one of
 * these materials to an object, and PoolMesh makes a disc whose fading alpha needs a see-through
 * material. AimAt reads the object's present position, so place the object before aiming it.
 */
#include "content/models/look.h"

#include <cmath>

#include "host/render/light.h"
#include "host/render/renderer.h"

namespace content {

const host::MaterialPtr& LitPaint() {
  static const host::MaterialPtr m = std::make_shared<host::Material>();
  return m;
}

const host::MaterialPtr& WaterPaint() {
  static const host::MaterialPtr m = [] {
    auto water = std::make_shared<host::Material>();
    water->transparent = true;
    water->waves = 0.18f;
    return water;
  }();
  return m;
}

const host::MaterialPtr& GlassPaint() {
  static const host::MaterialPtr m = [] {
    auto glass = std::make_shared<host::Material>();
    glass->transparent = true;
    return glass;
  }();
  return m;
}

const host::MaterialPtr& PoolPaint() {
  static const host::MaterialPtr m = [] {
    auto pool = std::make_shared<host::Material>();
    pool->transparent = true;
    pool->lit = false;
    return pool;
  }();
  return m;
}

// Vertex 0 is the middle and three rings of 20 follow, 61 in all. Alpha falls faster than a
// straight line: with a starting alpha of 1 the rings get about 0.50, 0.16 and 0.
host::MeshPtr PoolMesh(float radius, host::Colour colour) {
  auto mesh = std::make_shared<host::Mesh>();
  constexpr int kRings = 3, kCorners = 20;
  mesh->positions.push_back({});
  mesh->colours.push_back(colour);
  // Rings at a third and two thirds out keep the middle bright and the fall-off soft.
  for (int r = 1; r <= kRings; ++r) {
    const float t = static_cast<float>(r) / kRings;
    host::Colour c = colour;
    c.a *= (1 - t) * (1.3f - t) / 1.3f;
    for (int k = 0; k < kCorners; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kCorners;
      mesh->positions.push_back({std::cos(a) * radius * t, 0, std::sin(a) * radius * t});
      mesh->colours.push_back(c);
    }
  }
  // The modulo closes the circle: ring(1, 20) is vertex 1 again, and ring(2, 0) is 21.
  auto ring = [](int r, int k) {
    return static_cast<uint32_t>(1 + (r - 1) * kCorners + (k % kCorners));
  };
  // Wound so that the disc faces up (counter-clockwise seen from above).
  for (int k = 0; k < kCorners; ++k)
    mesh->indices.insert(mesh->indices.end(), {0, ring(1, k), ring(1, k + 1)});
  for (int r = 1; r < kRings; ++r)
    for (int k = 0; k < kCorners; ++k)
      mesh->indices.insert(mesh->indices.end(), {ring(r, k), ring(r + 1, k + 1), ring(r, k + 1),
                                                 ring(r, k), ring(r + 1, k), ring(r + 1, k + 1)});
  mesh->normals.assign(mesh->positions.size(), host::Vec3::Up());
  return mesh;
}

const host::MaterialPtr& GlowPaint() {
  static const host::MaterialPtr m = [] {
    auto glow = std::make_shared<host::Material>();
    glow->lit = false;
    return glow;
  }();
  return m;
}

host::MeshRenderer& Show(host::SceneObject& object, host::MeshPtr mesh,
                         const host::MaterialPtr& material, bool is_static) {
  auto& r = object.Add<host::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = material;
  r.SetStatic(is_static);
  return r;
}

void DaylightScene(host::Engine& engine, host::Vec3 euler, float view_distance) {
  host::SceneObject& sun = engine.CreateObject("Sun");
  sun.SetEulerAngles(euler);
  auto& light = sun.Add<host::Light>();
  light.colour = host::Colour::Bytes(255, 244, 228);
  light.intensity = 0.85f;
  host::RenderSettings& s = engine.Get<host::Renderer>().settings;
  // Resetting first drops whatever an earlier scene set, and gives the default skyHorizon that the
  // fog colour copies below. With a view of 1000 the fog runs from 250 to 1000.
  s = host::RenderSettings{};
  s.ambientMode = host::AmbientMode::kGradient;
  s.ambientSky = host::Colour::Bytes(128, 150, 182);
  s.ambientEquator = host::Colour::Bytes(112, 116, 120);
  s.ambientGround = host::Colour::Bytes(70, 66, 58);
  s.fog = true;
  s.fogStart = view_distance * 0.25f;
  s.fogEnd = view_distance;
  s.fogColour = s.skyHorizon;
}

}  // namespace content

#include <cmath>

#include "host/render/camera.h"

namespace content {

// Yaw 0 looks along +z and a target above gives a negative pitch: an offset of (0, 1, 1) turns to
// pitch -45, yaw 0. Straight up, atan2(0, 0) leaves the yaw at 0.
void AimAt(host::SceneObject& object, host::Vec3 target) {
  host::Vec3 d = target - object.position();
  float yaw = std::atan2(d.x, d.z) * host::kRadToDeg;
  float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * host::kRadToDeg;
  object.SetEulerAngles({pitch, yaw, 0});
}

void AddSceneCamera(host::SceneObject& object, float field_of_view, float far_plane) {
  auto& camera = object.Add<host::Camera>();
  camera.fieldOfView = field_of_view;
  camera.farPlane = far_plane;
  camera.clearMode = host::ClearMode::kSky;
}

}  // namespace content
