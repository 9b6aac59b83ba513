#pragma once

#include <memory>

#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_builder.h"
#include "host/render/mesh_renderer.h"
#include "host/render/renderer.h"
#include "host_fixture.h"

namespace test {

// A host with its renderer at hand and a few one-line scene parts.
class RenderTest : public HostTest {
 protected:
  host::Renderer& renderer() { return engine->Get<host::Renderer>(); }

  // A camera at `at` looking along +z (turned by `euler` degrees) into a new target.
  host::Camera& AddCamera(host::Vec3 at = {0, 0, -5}, host::Vec3 euler = {}, int width = 64,
                          int height = 48) {
    host::SceneObject& o = Object("Camera");
    o.SetPosition(at);
    o.SetEulerAngles(euler);
    auto& camera = o.Add<host::Camera>();
    camera.clearMode = host::ClearMode::kColour;
    camera.clearColour = kClear;
    camera.target = std::make_shared<host::RenderTarget>(width, height);
    return camera;
  }

  host::MeshRenderer& AddBox(host::Vec3 at, host::Colour colour, bool lit = false,
                             host::Vec3 size = {1, 1, 1}) {
    host::SceneObject& o = Object("Box");
    o.SetPosition(at);
    auto& r = o.Add<host::MeshRenderer>();
    r.mesh = host::BoxMesh(size);
    auto material = std::make_shared<host::Material>();
    material->colour = colour;
    material->lit = lit;
    r.material = material;
    return r;
  }

  static constexpr host::Colour kClear = host::Colour::Bytes(0, 0, 255);
};

}  // namespace test
