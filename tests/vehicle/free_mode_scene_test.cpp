/*
 * Loads the two free mode scenes into the test engine and checks how their objects are wired
 * together: the way in from the garage, the player, the parked cars, the help object, the camera
 * and the way back. Each scene test loads a scene by index, runs frames, and then looks objects up
 * by path or by component type. The last test loads no scene and builds its own small set of
 * objects, so that the ramp arithmetic can be followed exactly.
 */
#include "content/scenes/free_mode_scene.h"

#include <string>
#include <vector>

#include "content/scenes/garage_scene.h"
#include "content/scenes/scene_list.h"
#include "host/render/camera.h"
#include "host/render/mesh_renderer.h"
#include "host/render/wheel_pose_follower.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"
#include "host/vehicle/vehicle.h"
#include "host/vehicle/walker.h"
#include "host_fixture.h"
#include "play/autoplay.h"
#include "vehicle/car_control_script1.h"
#include "vehicle/example_scene_free.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"

namespace {

class FreeModeSceneTest : public test::HostTest {
 protected:
  FreeModeSceneTest() { content::RegisterScenes(*engine); }

  // Presses the button at `path` through its component, without pointer events. The assertion
  // leaves only this helper, so after a missing path the calling test is marked failed but still
  // runs on.
  void Click(const std::string& path) {
    host::SceneObject* o = engine->FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    host::Engine::CallScope scope(*engine);
    o->Get<host::Button>()->Click();
  }
};

TEST_F(FreeModeSceneTest, TheGarageOffersBothFreeModes) {
  for (const auto& [button, scene] :
       {std::pair{content::garage::kFreeModeButton, content::kFreeModeScene},
        std::pair{content::garage::kFreeMode1Button, content::kFreeMode1Scene}}) {
    // The click of the previous round has left the garage, so it is loaded again for each button.
    engine->LoadScene(content::kGarageScene);
    Frames(1);
    Click(std::string("Canvas/") + button);
    Frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), scene) << button;
  }
}

TEST_F(FreeModeSceneTest, EachSceneHasAPlayerCarsToTakeTheHelpAndAWayBack) {
  for (int scene : {content::kFreeModeScene, content::kFreeMode1Scene}) {
    engine->LoadScene(scene);
    Frames(2);
    SCOPED_TRACE(engine->activeSceneName());
    auto* controls = engine->FindFirst<host::vehicle::SceneController>();
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->player.get(), nullptr);
    EXPECT_NE(controls->player->Get<host::vehicle::Walker>(), nullptr);
    EXPECT_TRUE(controls->player->activeInScene());

    const auto cars = engine->FindByPath("Cars")->FindAllInSubtree<host::vehicle::Vehicle>();
    EXPECT_GE(cars.size(), 2u);
    EXPECT_LE(cars.size(), 3u);
    for (const host::vehicle::Vehicle* car : cars) {
      auto* script = car->object().Get<CarControlScript1>();
      ASSERT_NE(script, nullptr) << car->object().name();
      // The vehicle must list exactly one control, and it has to be the script on the same car
      // object. That script must also hold the very audio source the vehicle uses as its engine
      // sound.
      ASSERT_EQ(car->controls.size(), 1u);
      EXPECT_EQ(car->controls[0].get(), script);
      EXPECT_FALSE(script->enabled()) << "nobody drives it yet";
      EXPECT_FALSE(script->gearRatio.empty());
      EXPECT_NE(script->WheelRRTrans.get(), nullptr);
      EXPECT_EQ(script->audio.get(), car->engineSound.get());
    }

    auto* help = engine->FindFirst<ExampleSceneFree>();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->controllsIsNull);
    EXPECT_FALSE(help->playerIsNull);
    EXPECT_FALSE(content::Shown(*engine, content::free_mode::kHelpPanel)) << "the player walks";
    EXPECT_FALSE(content::Shown(*engine, content::free_mode::kTouchControls));

    Click(content::free_mode::kBackButton);
    Frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), content::kGarageScene);
  }
  // The message is evaluated only when the check fails, so `front()` is never called on an empty
  // list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Both scenes are seen: a camera on the rig the controller moves, the scenery drawn as static
// meshes, every car with a body and four wheels on its wheel colliders, and the walker a figure.
TEST_F(FreeModeSceneTest, EachSceneIsDrawnThroughTheCameraRig) {
  for (int scene : {content::kFreeModeScene, content::kFreeMode1Scene}) {
    engine->LoadScene(scene);
    Frames(2);
    SCOPED_TRACE(engine->activeSceneName());
    host::SceneObject* rig = engine->FindByPath(content::free_mode::kCamera);
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->Get<host::Camera>(), nullptr);

    const auto scenery = engine->FindByPath("Scenery")->FindAllInSubtree<host::MeshRenderer>();
    // Without this lower limit an empty scenery would pass, since the loop below would have
    // nothing to check.
    ASSERT_GT(scenery.size(), 20u);
    for (const host::MeshRenderer* r : scenery) {
      EXPECT_TRUE(r->isStatic()) << r->object().name();
      EXPECT_NE(r->mesh, nullptr) << r->object().name();
    }

    for (const auto* car : engine->FindByPath("Cars")->FindAllInSubtree<host::vehicle::Vehicle>()) {
      EXPECT_NE(car->object().Find("Model")->Get<host::MeshRenderer>(), nullptr);
      EXPECT_EQ(car->object().FindAllInSubtree<host::WheelPoseFollower>().size(), 4u)
          << car->object().name();
    }
    auto* controls = engine->FindFirst<host::vehicle::SceneController>();
    EXPECT_FALSE(controls->player->FindAllInSubtree<host::MeshRenderer>().empty());
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The controller reads the game's own touch buttons through their analogue ramp.
TEST_F(FreeModeSceneTest, TheControllerReadsTheTouchButtonsRamp) {
  host::SceneObject& pads = Object("Pads");
  TouchButton& left = Object("Left", &pads).Add<TouchButton>();
  TouchButton1& right = Object("Right", &pads).Add<TouchButton1>();
  auto& controls = Object("Controls").Add<host::vehicle::SceneController>();
  controls.touchScreen = true;
  controls.leftButton = host::vehicle::PressSource::Of(left);
  controls.rightButton = host::vehicle::PressSource::Of(right);
  // Sets the pressed state directly, since no pointer event is sent in this test.
  right.pressing = true;
  Frames(1, 0.1f);  // sensibility 3: 0.3 of the way
  EXPECT_FLOAT_EQ(controls.horizontalInput(), 0.3f);
  left.pressing = true;
  Frames(1, 0.1f);
  // After the second 0.1 s the right ramp stands at 0.6 and the left one, pressed a frame later,
  // at 0.3. The difference is again 0.3, which shows that both ramps are read and subtracted.
  EXPECT_FLOAT_EQ(controls.horizontalInput(), 0.6f - 0.3f);
  EXPECT_EQ(controls.verticalInput(), 0) << "no up or down buttons given";
}

}  // namespace
