/*
 * Tests the scripts around the camera: choosing and respawning cars, the chase and orbit views,
 * and a meter for speed and distance. Each fixture builds its objects in the constructor; a test
 * then sets inputs or static fields, runs frames and checks the outcome. The chosen car and the
 * requests for the side and close views travel through static fields, and the meter keeps its
 * total in one, so several checks compare with a value read beforehand. Frame lengths matter for
 * the chase camera, which moves in physics steps.
 */
#include <cmath>
#include <string>

#include "host/input.h"
#include "host/physics.h"
#include "host/pointer.h"
#include "host/render/mesh_builder.h"
#include "host/render/mesh_renderer.h"
#include "host/wheel_collider.h"
#include "host_fixture.h"
#include "shared/state.h"
#include "vehicle/camera_script.h"
#include "vehicle/car_switcher.h"
#include "vehicle/drift_camera.h"
#include "vehicle/graph_overlay.h"

namespace {

using host::Vec3;

// A camera with the switcher, the chase camera and the meter, three cars with their rigs and
// spawn points.
class CarSwitcherTest : public test::HostTest {
 protected:
  CarSwitcherTest() {
    camera = &Object("camera");
    chase = &camera->Add<DriftCamera>();
    switcher = &camera->Add<CarSwitcher>();
    meter = &camera->Add<GraphOverlay>();
    points = &Object("spawn points");
    switcher->spawnPoints = *points;
    for (int i = 0; i < 3; ++i) {
      host::SceneObject& car = Object(("car " + std::to_string(i)).c_str());
      car.set_layer(host::kCarLayer);
      car.SetPosition({100.0f * i, 50, 0});
      car.Add<host::RigidBody>();
      // The box is 1.2 high, so its half height is the 0.6 that the respawn test subtracts; the
      // wheel radius of 0.4 below enters the same sum.
      car.Add<host::MeshRenderer>().mesh = host::BoxMesh({2, 1.2f, 4});
      host::SceneObject& wheel = Object("wheel", &car);
      wheel.Add<host::WheelCollider>().radius = 0.4f;
      host::SceneObject& rig = Object("CamRig", &car);
      // The tests find these parts by path, such as CamRig/CamPosition, so the names must stay as
      // they are.
      for (const char* part : {"CamLookAtTarget", "CamPosition", "CamSidePosition"})
        Object(part, &rig);
      // Car 0 alone starts active, so a choice of car 1 or 2 has to switch one off and another on.
      car.SetActiveFlag(i == 0);
      switcher->vehicles.emplace_back(car);
      cars[i] = &car;
    }
    // The camera starts bound to car 0 and the meter to nothing. Choices of another car therefore
    // prove that the camera is rebound, and each choice proves that the meter is bound.
    chase->lookAtTarget = *cars[0]->Find("CamRig/CamLookAtTarget");
    chase->positionTarget = *cars[0]->Find("CamRig/CamPosition");
    chase->sideView = *cars[0]->Find("CamRig/CamSidePosition");
  }
  // Adds a child to the spawn points. The order of the calls is the order of the list, which
  // decides between points at equal distance.
  host::SceneObject& Point(const char* name, Vec3 at, float heading = 0) {
    host::SceneObject& p = Object(name, points);
    p.SetPosition(at);
    p.SetEulerAngles({0, heading, 0});
    return p;
  }
  // Press and release both come before the next frame, which must still notice the key.
  void PressR() {
    engine->Get<host::Input>().PressKey(host::Key::kR);
    engine->Get<host::Input>().ReleaseKey(host::Key::kR);
  }

  host::SceneObject *camera = nullptr, *points = nullptr;
  DriftCamera* chase = nullptr;
  CarSwitcher* switcher = nullptr;
  GraphOverlay* meter = nullptr;
  host::SceneObject* cars[3] = {};
};

// The garage's choice, and which car it makes the active one.
struct Choice {
  int chosen, car;
};
class CarChoiceTest : public CarSwitcherTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(CarChoiceTest, TheChoiceWrapsRoundTheCarsAndBindsTheCameraAndTheMeter) {
  CarSwitcher::car_richtig_anzahl = GetParam().chosen;
  Frames(1);
  host::SceneObject& car = *cars[GetParam().car];
  for (host::SceneObject* c : cars) EXPECT_EQ(c->activeFlag(), c == &car) << c->name();
  EXPECT_EQ(switcher->m_VehicleId, GetParam().car);
  EXPECT_EQ(meter->vehicleBody.get(), car.Get<host::RigidBody>());
  EXPECT_EQ(chase->lookAtTarget.get(), car.Find("CamRig/CamLookAtTarget"));
  EXPECT_EQ(chase->positionTarget.get(), car.Find("CamRig/CamPosition"));
  EXPECT_EQ(chase->sideView.get(), car.Find("CamRig/CamSidePosition"));
  // The flag is down once the choice has been made, and the later choice of 1 below is then
  // ignored.
  EXPECT_FALSE(switcher->car_anzahl);
  // Once per scene: a later choice changes nothing.
  CarSwitcher::car_richtig_anzahl = 1;
  Frames(2);
  EXPECT_TRUE(car.activeFlag());
}
// The car is the choice modulo three: 3 gives 0 and 4 gives 1, while 0 and 2 stay as they are.
INSTANTIATE_TEST_SUITE_P(Choices, CarChoiceTest,
                         ::testing::Values(Choice{0, 0}, Choice{3, 0}, Choice{4, 1}, Choice{2, 2}));

TEST_F(CarSwitcherTest, TheRespawnKeyPutsTheCarOnTheNearestPointStandingOnTheGround) {
  // This frame lets the switcher make its one choice of car before the respawn is tried.
  Frames(1);
  host::SceneObject& ground = Object("ground");
  // A box 1 high centred at -0.5 has its top at y = 0, the level the expected height is measured
  // from.
  ground.SetPosition({0, -0.5f, 0});
  ground.Add<host::BoxCollider>().set_size({1000, 1, 1000});
  // Two points as near as each other: the first listed wins.
  Point("far", {-50, 3, 0});
  host::SceneObject& first = Point("first", {0, 10, 20}, 90);
  Point("second", {0, 10, -20});
  host::SceneObject& car = *cars[0];
  car.SetPosition({0, 1, 0});
  // Both velocities start non-zero, so the zeros expected at the end show that the respawn stops
  // the body.
  car.Get<host::RigidBody>()->set_velocity({5, 0, 1});
  car.Get<host::RigidBody>()->set_angularVelocity({0, 2, 0});
  PressR();
  Frames(1);
  // The box (half height 0.6) falls 10 - 0.6 to the ground; the car stands a wheel radius
  // higher than that.
  const float distance = 10 - 0.6f;
  EXPECT_NEAR(car.position().x, 0, 1e-3f);
  EXPECT_NEAR(car.position().z, 20, 1e-3f);
  // In numbers: 10 - (9.4 - 0.4) = 1, so the car's origin ends 1 above the ground.
  EXPECT_NEAR(car.position().y, 10 - (distance - 0.4f), 1e-2f);
  EXPECT_NEAR(car.eulerAngles().y, 90, 1e-2f);
  EXPECT_EQ(car.Get<host::RigidBody>()->velocity(), Vec3{});
  EXPECT_EQ(car.Get<host::RigidBody>()->angularVelocity(), Vec3{});
  (void)first;
}

TEST_F(CarSwitcherTest, WithoutGroundTheCarGoesToThePointItselfAndTheLogSaysSo) {
  Frames(1);
  // No ground is created in this test, so the cast below the point finds nothing and the height of
  // 30 is kept.
  Point("over the void", {7, 30, 7});
  PressR();
  Frames(1);
  EXPECT_EQ(cars[0]->position(), (Vec3{7, 30, 7}));
  EXPECT_EQ(log->Count("Failed to locate the ground below the spawn point over the void"), 1);
}

// The chase camera and its views.
class DriftCameraTest : public test::HostTest {
 protected:
  DriftCameraTest() {
    camera = &Object("camera");
    chase = &camera->Add<DriftCamera>();
    // The rig is left where it was created, at the origin, so the local positions below are also
    // the world positions the tests calculate with.
    rig = &Object("rig");
    look = &Object("look", rig);
    look->SetLocalPosition({0, 1, 2});
    follow = &Object("follow", rig);
    follow->SetLocalPosition({0, 3, -8});
    side = &Object("side", rig);
    side->SetLocalPosition({6, 1, 0});
    side->SetLocalEulerAngles({0, 270, 0});
    chase->lookAtTarget = *look;
    chase->positionTarget = *follow;
    chase->sideView = *side;
  }
  void PressSpace() {
    engine->Get<host::Input>().PressKey(host::Key::kSpace);
    engine->Get<host::Input>().ReleaseKey(host::Key::kSpace);
  }
  host::SceneObject *camera, *rig, *look, *follow, *side;
  DriftCamera* chase;
};

TEST_F(DriftCameraTest, TheChaseViewFollowsTwicePerStepAndLooksAtTheTarget) {
  Frames(1, 0.02f);  // one physics step: two moves of 0.02 * 6 of the way
  // Each move leaves 0.88 of the gap, so two leave 0.7744 and the camera has covered 0.2256 of the
  // way from the origin: about (0, 0.68, -1.8) for a follow point at (0, 3, -8).
  const Vec3 expected = follow->position() * (1 - 0.88f * 0.88f);
  EXPECT_NEAR(host::Distance(camera->position(), expected), 0, 1e-3f);
  const Vec3 to_look = host::Normalized(look->position() - camera->position());
  EXPECT_NEAR(host::Dot(camera->forward(), to_look), 1, 1e-4f);
}

TEST_F(DriftCameraTest, WithoutAPhysicsStepTheCameraStaysUnlessTheButtonsAskForTheSideView) {
  Frames(1, 0.02f);
  const Vec3 before = camera->position();
  Frames(1, 0.001f);  // too short for a physics step
  EXPECT_EQ(camera->position(), before);
  DriftCamera::back_licht_steurung = true;
  // The same short frame that left the chase view alone now moves the camera, so the side view
  // does not wait for a physics step.
  Frames(1, 0.001f);
  EXPECT_TRUE(chase->m_ShowingSideView);
  // The request is used up by the frame that serves it; left set, it would toggle the view again
  // in the next one.
  EXPECT_FALSE(DriftCamera::back_licht_steurung);
  EXPECT_NEAR(host::Distance(camera->position(), side->position()), 0, 1e-4f);
  EXPECT_NEAR(host::Angle(camera->rotation(), side->rotation()), 0, 1e-2f);
  EXPECT_EQ(log->Count("hallo"), 1);
}

TEST_F(DriftCameraTest, TheKeyAndTheButtonsRequestInOneFrameCancelOut) {
  // Key and flag each toggle the view, so both in one frame end where they began. The key alone,
  // further down, switches it.
  PressSpace();
  DriftCamera::back_licht_steurung = true;
  Frames(1, 0.02f);
  EXPECT_FALSE(chase->m_ShowingSideView);
  PressSpace();
  Frames(1, 0.02f);
  EXPECT_TRUE(chase->m_ShowingSideView);
}

TEST_F(DriftCameraTest, TheCloseViewStartsAtTheLookAtPointAndTheSideViewWinsOverIt) {
  DriftCamera::driftcar_static = true;
  Frames(1, 0.02f);
  // From the look-at point one fraction (0.12) towards the follow point, looking back.
  const Vec3 expected = look->position() + (follow->position() - look->position()) * 0.12f;
  EXPECT_NEAR(host::Distance(camera->position(), expected), 0, 1e-3f);
  // The close view is still requested at this point, so ending at the side position proves which
  // of the two has priority.
  PressSpace();
  Frames(2, 0.02f);
  EXPECT_NEAR(host::Distance(camera->position(), side->position()), 0, 1e-4f);
}

TEST_F(DriftCameraTest, TheOrbitTurnsAboutTheTargetWhileDraggedAndStopsOnRelease) {
  host::SceneObject& orbit = Object("orbit");
  // The orbit starts 10 from the target along x at the same height, so a quarter turn puts it at z
  // = -10 with the distance and height unchanged.
  orbit.SetPosition({10, 2, 0});
  auto& script = orbit.Add<CameraScript>();
  host::SceneObject& target = Object("target");
  target.SetPosition({0, 2, 0});
  script.RotateTarget = target;
  host::Input& input = engine->Get<host::Input>();
  input.PressPointerButton(0);
  input.AddMouseMotion(18);  // 90 degrees at 5 per unit
  Frames(1);
  EXPECT_TRUE(script.MouseClick);
  EXPECT_NEAR(host::Distance(orbit.position(), {0, 2, -10}), 0, 1e-3f);
  // Motion and release arrive in the same frame. The release counts first, so these 18 units do
  // not turn the camera.
  input.AddMouseMotion(18);
  input.ReleasePointerButton(0);
  Frames(1);
  EXPECT_FALSE(script.MouseClick);
  EXPECT_NEAR(host::Distance(orbit.position(), {0, 2, -10}), 0, 1e-3f);  // no last turn
}

// The speed and distance meter.
class MeterTest : public test::HostTest {
 protected:
  MeterTest() {
    car = &Object("car");
    body = &car->Add<host::RigidBody>();
    // With gravity on, the body would gain a vertical speed during the frames and the expected
    // values would no longer hold.
    body->set_useGravity(false);
    meter = &Object("camera").Add<GraphOverlay>();
    meter->vehicleBody = *body;
  }
  host::SceneObject* car;
  host::RigidBody* body;
  GraphOverlay* meter;
};

// The distance per frame is the size of the x velocity divided by 10000, whatever its sign: 3 and
// -3 both give 0.0003. The speed is the length of the whole vector, so (3, 0, 4) reads 5.
TEST_F(MeterTest, CountsOnlyMotionAlongXOneSamplePerFrame) {
  struct Case {
    Vec3 velocity;
    float distance_per_frame, speed;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 0}, {{0, 0, 25}, 0, 25}, {{-3, 0, 4}, 3e-4f, 5}, {{3, 0, 4}, 3e-4f, 5}};
  for (const Case& c : cases) {
    // The total carries on from case to case, so each case measures its own gain over ten frames.
    const float before = GraphOverlay::gesamt_meter;
    body->set_velocity(c.velocity);
    Frames(10);
    EXPECT_NEAR(GraphOverlay::gesamt_meter - before, 10 * c.distance_per_frame, 1e-5f);
    EXPECT_NEAR(GraphOverlay::hallo_speed, c.speed, 1e-3f);
  }
}

TEST_F(MeterTest, TenThousandFramesAtOneMetrePerSecondMakeOneUnit) {
  body->set_velocity({1, 0, 0});
  Frames(10000);
  EXPECT_NEAR(GraphOverlay::gesamt_meter, 1, 1e-4f);
}

TEST_F(MeterTest, APausedFrameDrivesNoDistanceWhateverTheBodyStillHolds) {
  body->set_velocity({20, 0, 0});
  Frames(1);
  const float before = GraphOverlay::gesamt_meter;
  // The body keeps its velocity of 20 during the pause, so a meter that sampled it in each frame
  // regardless would add 600 samples.
  engine->time().timeScale = 0;
  Frames(600);
  EXPECT_EQ(GraphOverlay::gesamt_meter, before);
  EXPECT_EQ(meter->meter, 20);
  EXPECT_NEAR(GraphOverlay::hallo_speed, 20, 1e-4f);  // the speed still shows
  engine->time().timeScale = 1;
  Frames(1);
  // The member meter sums the raw x speeds: 20 after the first running frame and 40 after the
  // second, with nothing added in between.
  EXPECT_EQ(meter->meter, 40);
}

TEST_F(MeterTest, MakesTheEventRoutingAndWaitsForACar) {
  meter->vehicleBody = nullptr;
  // A start value other than zero shows both an unwanted addition and an unwanted reset while
  // there is no body to measure.
  GraphOverlay::gesamt_meter = 0.5f;
  Frames(3);
  host::SceneObject* routing = engine->FindObject("EventSystem");
  ASSERT_NE(routing, nullptr);
  EXPECT_NE(routing->Get<host::EventSystem>(), nullptr);
  EXPECT_NE(routing->Get<host::PointerInputModule>(), nullptr);
  EXPECT_EQ(GraphOverlay::gesamt_meter, 0.5f);  // nothing measured yet
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
