// The box a drawn mesh takes up in the world, which casts are sized from.
#include "host/render/mesh_builder.h"
#include "host/render/mesh_renderer.h"
#include "host_fixture.h"

namespace {

using DrawnBoundsTest = test::HostTest;

TEST_F(DrawnBoundsTest, DrawnBoundsGrowAroundATurnedScaledBox) {
  host::SceneObject& o = engine->CreateObject("car");
  o.SetPosition({1, 2, 3});
  o.SetLocalScale({2, 1, 1});
  o.SetEulerAngles({0, 90, 0});
  host::MeshBuilder box;
  box.Place({0, 1, 0});
  box.Box({1, 2, 4});
  auto& b = o.Add<host::MeshRenderer>();
  b.mesh = box.BuildShared();
  const host::Bounds w = b.worldBounds();
  EXPECT_NEAR(host::Distance(w.centre(), {1, 3, 3}), 0, 1e-5f);
  EXPECT_NEAR(host::Distance(w.extents(), {2, 1, 1}), 0, 1e-5f);  // x and z swap places
}

}  // namespace
