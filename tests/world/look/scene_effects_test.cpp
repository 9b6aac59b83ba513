// The scenes' effects come when the game does what makes them: the drag car's nitro button
// lights flames at its exhausts, and a car that reaches the open world's sea splashes.
#include <gtest/gtest.h>

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "content/world/world_map.h"
#include "host/render/renderer.h"
#include "host_fixture.h"
#include "play/press_button.h"

namespace {

class SceneEffectsTest : public test::HostTest {
 protected:
  host::Effects& effects() { return engine->Get<host::Renderer>().effects; }
  void Load(int scene) {
    content::RegisterScenes(*engine);
    engine->LoadScene(scene);
    Frames(1);
  }
};

TEST_F(SceneEffectsTest, TheNitroButtonLightsTheDragCarsExhaustFlames) {
  Load(content::kDragRaceScene);
  Frames(60 * 4);  // the countdown
  EXPECT_EQ(effects().particleCount(), 0u);
  ASSERT_TRUE(content::PressButton(
      *engine, std::string(content::kDragCanvasName) + "/" + content::kNitroButtonPath));
  Frames(10);
  EXPECT_GT(effects().particleCount(), 20u);
}

TEST_F(SceneEffectsTest, ACarThatReachesTheSeaSplashes) {
  Load(content::kOpenWorldScene);
  Frames(30);
  host::SceneObject* car = engine->FindObject(content::kPlayerCarNames[0]);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(effects().particleCount(), 0u);
  // Over the water, and then into it: the water puts the car back on the quay, and the splash
  // comes where it went in.
  const content::WaterArea& sea = content::OpenWorldMap().water.front();
  const host::Vec3 over{(sea.x0 + sea.x1) / 2, sea.surface + 10, (sea.z0 + sea.z1) / 2};
  car->SetPosition(over);
  Frames(1);
  car->SetPosition(over - host::Vec3{0, 3, 0});
  Frames(3);
  ASSERT_GT(host::Distance(car->position(), over), 50) << "the car was not put back";
  EXPECT_GE(effects().particleCount(), 50u);
}

}  // namespace
