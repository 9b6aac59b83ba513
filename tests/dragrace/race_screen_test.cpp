/*
 * Steps the test engine frame by frame to check how the race screen reacts to input and to the
 * car's motion. The GameController tests register two scenes with one shared builder that writes
 * the scene's index into a list and makes a new controller, so a scene change shows up as an entry
 * there. The wheel and camera tests build small object trees by hand and compare positions and
 * rotations after a known number of frames.
 */
#include <gtest/gtest.h>

#include "drag_car_fixture.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/game_controller.h"
#include "dragrace/simple_camera_controller.h"
#include "dragrace/wheel_rotator.h"
#include "host/input.h"

namespace {

using test::DragCarTest;
using test::HostTest;

class GameControllerTest : public HostTest {
 protected:
  // Clearing the list after the first load leaves only the loads that a test causes itself. The
  // builder also repoints game at the newest controller, because a reload makes another one.
  void SetUp() override {
    for (int scene : {0, 1}) {
      engine->RegisterScene(scene, "scene " + std::to_string(scene), [this, scene](host::Engine&) {
        loaded.push_back(scene);
        game = &Object("Game").Add<GameController>();
        game->currentScene = 1;
      });
    }
    engine->LoadScene(1);
    loaded.clear();
  }
  std::vector<int> loaded;
  GameController* game = nullptr;
};

TEST_F(GameControllerTest, RestartReloadsTheRace) {
  Frames(1);
  game->Restart();
  Frames(1);
  EXPECT_EQ(loaded, std::vector<int>{1});
}

// Escape, or the back request that a phone's back key or a controller's B button makes.
struct BackCase {
  const char* name;
  void (*press)(host::Input&);
};

class GameControllerBackTest : public GameControllerTest,
                               public ::testing::WithParamInterface<BackCase> {};

TEST_P(GameControllerBackTest, BackQuits) {
  Frames(1);
  GetParam().press(engine->Get<host::Input>());
  Frames(1);
  // Going back must quit without loading a scene, while R below must load scene 0 without
  // quitting.
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_TRUE(loaded.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Backs, GameControllerBackTest,
    ::testing::Values(BackCase{"Escape",
                               [](host::Input& input) { input.PressKey(host::Key::kEscape); }},
                      BackCase{"BackRequest", [](host::Input& input) { input.RequestBack(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, RGoesToTheGarage) {
  Frames(1);
  engine->Get<host::Input>().PressKey(host::Key::kR);
  Frames(1);
  EXPECT_EQ(loaded, std::vector<int>{0});
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(DragCarTest, WheelsTurnByTheSpeedEveryFrame) {
  host::SceneObject& wheel = Object("Wheel", car);
  wheel.SetLocalEulerAngles({0, 0, 90});  // about the wheel's own axle, not the car's x
  host::Quat rest = wheel.localRotation();
  car->Add<WheelRotator>().wheels = {host::ObjectRef(wheel)};
  controller->set_enabled(false);  // hold the speed still
  controller->currentSpeed = 100;
  Frames(1);
  // Speed 100 turns the wheel 30 degrees in one frame, 0.3 per unit of speed. Multiplying on the
  // right of the rest rotation turns it about the wheel's own x axis. The half-second frame that
  // follows adds the same 30, which makes 60.
  EXPECT_NEAR(host::Angle(wheel.localRotation(), rest * host::Quat::AngleAxis(30, {1, 0, 0})), 0,
              0.01f);
  Frames(1, 0.5f);  // per frame, whatever its length
  EXPECT_NEAR(host::Angle(wheel.localRotation(), rest * host::Quat::AngleAxis(60, {1, 0, 0})), 0,
              0.01f);
}

TEST_F(HostTest, WheelsStayWithoutARaceController) {
  host::SceneObject& car = Object("Car");
  host::SceneObject& wheel = Object("Wheel", &car);
  car.Add<WheelRotator>().wheels = {host::ObjectRef(wheel)};
  Frames(3);
  EXPECT_EQ(wheel.localRotation().w, 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(HostTest, RaceCameraRidesAlongOnceTheCarReachesZero) {
  host::SceneObject& car = Object("Car");
  car.SetPosition({-1, 0, 0});
  host::SceneObject& camera = Object("Camera");
  camera.SetPosition({-8, 3, 0});
  camera.SetEulerAngles({10, 90, 0});
  camera.Add<SimpleCameraController>().player = car;
  Frames(2);
  EXPECT_EQ(camera.parent(), nullptr);

  car.SetPosition({0, 0, 0});
  // Taken before the camera gets its parent, because attaching must leave its world position and
  // rotation as they were.
  host::Quat turned = camera.rotation();
  Frames(1);
  EXPECT_EQ(camera.parent(), &car);
  EXPECT_FLOAT_EQ(camera.position().x, -8);
  EXPECT_NEAR(host::Angle(camera.rotation(), turned), 0, 0.01f);
  EXPECT_EQ(camera.Get<SimpleCameraController>(), nullptr);

  car.SetPosition({10, 0, 0});
  // No frame runs after this move, so the shift from -8 to 2 comes from the parent link alone.
  EXPECT_FLOAT_EQ(camera.position().x, 2);
}

}  // namespace
