/*
 * Drives a scene controller with key presses, mouse motion and touch buttons, and checks walking,
 * getting in and out of cars, the engine, sounds, cameras, pausing and reloading. SetUp registers
 * Build as scene 2 and loads it, so a reload runs the same code once more. The tests then
 * alternate input with frames: a key is acted on in the next frame, and the checks afterwards read
 * the controller, the car, the player object and the engine's axes, sound and time. Cars do not
 * get up to speed here: a test writes the velocity or heading it needs.
 */
#include "host/vehicle/scene_controller.h"

#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/audio_source.h"
#include "host/colliders.h"
#include "host/engine.h"
#include "host/input.h"
#include "host/physics.h"
#include "host/vehicle/vehicle.h"
#include "host/vehicle/walker.h"
#include "host/wheel_collider.h"
#include "host_fixture.h"

namespace {

using host::Key;
using host::Vec3;
using host::vehicle::CameraView;
using host::vehicle::SceneController;
using host::vehicle::Vehicle;
using host::vehicle::Walker;

// Stands in for a car's own driving script: the kit only switches it on and off.
struct Driver : host::Behaviour {
  // The count proves that an enabled script really runs, which the enabled flag alone would not
  // show.
  void onPhysicsStep() override { ++steps; }
  int steps = 0;
};

// Any component with a `buttonInput` serves as a touch button.
struct Pad : host::Behaviour {
  float buttonInput = 0;
};

// A ground, a walking player at the origin facing +z, and cars placed by the test.
class SceneControllerTest : public test::HostTest {
 protected:
  void SetUp() override {
    // The builder captures the fixture, so every load refreshes `controller` and counts in
    // `builds`.
    engine->RegisterScene(2, "free", [this](host::Engine& e) { Build(e); });
    engine->LoadScene(2);
    Frames(1);
  }

  virtual void Build(host::Engine& e) {
    ++builds;
    host::SceneObject& ground = e.CreateObject("Ground");
    // One unit thick and centred half a unit down, so the top face lies at y = 0.
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<host::BoxCollider>().set_size({200, 1, 200});

    host::SceneObject& walker = e.CreateObject("Player");
    host::RigidBody& body = walker.Add<host::RigidBody>();
    body.set_isKinematic(true);
    host::CapsuleCollider& capsule = walker.Add<host::CapsuleCollider>();
    // Centre 0.9 with height 1.8 puts the lowest point at the object's origin, so a player at y =
    // 0 stands on the ground.
    capsule.set_center({0, 0.9f, 0});
    capsule.set_height(1.8f);
    capsule.set_radius(0.35f);
    walker.Add<Walker>();

    host::SceneObject& camera = e.CreateObject("Camera");
    host::SceneObject& rig = e.CreateObject("Controls");
    controller = &rig.Add<SceneController>();
    controller->player = walker;
    controller->cameraRig = camera;
    for (const Vec3& at : car_spots) Car(e, at);
  }

  Vehicle& Car(host::Engine& e, Vec3 at) {
    host::SceneObject& car = e.CreateObject("Car " + std::to_string(cars.size()));
    car.SetPosition(at);
    car.Add<host::RigidBody>().set_mass(1000);
    for (float z : {1.3f, -1.3f}) {
      host::SceneObject& w = e.CreateObject("Wheel", &car);
      // Both wheels are children of the car, which is how the first test finds them in its
      // subtree.
      w.SetLocalPosition({0.8f, 0, z});
      w.Add<host::WheelCollider>().motorTorque = 400;  // left over from the last drive
    }
    Driver& driver = car.Add<Driver>();
    host::AudioSource& sound = car.Add<host::AudioSource>();
    Vehicle& v = car.Add<Vehicle>();
    // Listing the script here is what lets the vehicle switch it; the first test expects it off
    // before anyone gets in.
    v.controls.emplace_back(driver);
    v.engineSound = sound;
    cars.push_back(&v);
    return v;
  }

  // Goes through the controller, so after a reload it gives the player of the new scene.
  host::SceneObject& player() { return *controller->player; }
  Driver& driver(int i) { return *cars[i]->object().Get<Driver>(); }
  // A key pressed and let go before the next frame.
  void Tap(Key key) {
    // Both events come before the one frame, so the controller has to react to the press itself
    // and not to a key still held down.
    input().PressKey(key);
    input().ReleaseKey(key);
    Frames(1);
  }
  host::Input& input() { return engine->Get<host::Input>(); }

  // Three units to the right of the player and within reach. A derived fixture changes this list
  // in its constructor.
  std::vector<Vec3> car_spots = {{3, 0.5f, 0}};
  std::vector<Vehicle*> cars;
  SceneController* controller = nullptr;
  int builds = 0;
};

TEST_F(SceneControllerTest, EntersAndLeavesTheCar) {
  Vehicle& car = *cars[0];
  EXPECT_FALSE(driver(0).enabled());  // nobody drives
  // Lets a frame of 0.02 s pass so that the parked state has reached the wheels: the leftover
  // torque of 400 is gone and the brake is on.
  Frames(1, 0.02f);
  for (const auto& w : car.object().FindAllInSubtree<host::WheelCollider>()) {
    EXPECT_EQ(w->motorTorque, 0);
    EXPECT_EQ(w->brakeTorque, car.parkingBrake);
  }

  Tap(Key::kF);
  ASSERT_EQ(controller->vehicle(), &car);
  EXPECT_TRUE(car.occupied());
  EXPECT_FALSE(player().activeFlag());
  EXPECT_EQ(controller->cameraView(), CameraView::kChase);
  EXPECT_FALSE(driver(0).enabled()) << "the engine is not running yet";

  Tap(Key::kE);
  EXPECT_TRUE(car.engineRunning());
  EXPECT_TRUE(driver(0).enabled());
  EXPECT_TRUE(car.engineSound->playing());
  // At least three, not exactly three, because the frame inside Tap may already have run a step.
  Frames(3, 0.02f);
  EXPECT_GE(driver(0).steps, 3);

  car.object().SetEulerAngles({0, 90, 0});  // facing +x: the driver's door (-x) is on +z
  Tap(Key::kF);
  EXPECT_EQ(controller->vehicle(), nullptr);
  EXPECT_FALSE(car.occupied());
  EXPECT_TRUE(car.engineRunning()) << "getting out leaves the engine running";
  EXPECT_FALSE(driver(0).enabled());
  EXPECT_TRUE(player().activeInScene());
  // The car stands at (3, 0.5, 0) and its door side now points to +z, so 1.8 units sideways gives
  // (3, 0, 1.8). The height comes from the ground, not from the car's 0.5, and the player takes
  // over the car's heading of 90 degrees.
  const Vec3 beside = player().position();
  EXPECT_NEAR(beside.x, 3, 1e-4f);
  EXPECT_NEAR(beside.z, 1.8f, 1e-4f);
  EXPECT_NEAR(beside.y, 0, 1e-4f) << "on the ground";
  EXPECT_NEAR(player().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(controller->cameraView(), CameraView::kWalking);
}

// The driver stays seated throughout, so the driving script must follow the engine as well as the
// seat.
TEST_F(SceneControllerTest, TheEngineKeyStopsTheEngineAgain) {
  Tap(Key::kF);
  Tap(Key::kE);
  Tap(Key::kE);
  EXPECT_FALSE(cars[0]->engineRunning());
  EXPECT_FALSE(driver(0).enabled());
  EXPECT_FALSE(cars[0]->engineSound->playing());
}

// Keeps the one-shots the audio system hands over at the end of each frame.
class ShotRecorder : public host::AudioBackend {
 public:
  // The list belongs to the test, since the recorder itself is handed over to the engine.
  explicit ShotRecorder(std::vector<host::OneShot>& shots) : shots_(shots) {}
  const char* name() const override { return "recorder"; }
  void Update(host::AudioSystem&, std::vector<host::OneShot> shots) override {
    shots_.insert(shots_.end(), shots.begin(), shots.end());
  }

 private:
  std::vector<host::OneShot>& shots_;
};

TEST_F(SceneControllerTest, FootstepsAndTheEngineStartingAndStoppingAreHeard) {
  std::vector<host::OneShot> shots;
  engine->audio().SetBackend(std::make_unique<ShotRecorder>(shots));
  // The names are what the test compares, so each clip gets its own.
  auto clip = [](const char* name) {
    host::AudioClip c(name, 0.1f);
    c.samples = std::make_shared<const std::vector<float>>(441, 0.1f);
    return c;
  };
  player().Get<Walker>()->footstepSound = clip("step");
  cars[0]->startSound = clip("start");
  cars[0]->stopSound = clip("stop");
  player().SetPosition({-20, 0, 0});
  input().PressKey(Key::kW);
  // 60 frames of 1/60 s at 4 units per second: steps fall at 1.6 and 3.2, and the third would need
  // 4.8.
  Frames(60);  // 4 units: a step every 1.6
  input().ReleaseKey(Key::kW);
  Frames(1);
  // A jump back to 1.5 units from the car, within reach of it. The list below has two steps only,
  // so a jump must not count as walking.
  player().SetPosition({1.5f, 0, 0});
  Tap(Key::kF);
  Tap(Key::kE);
  Tap(Key::kE);
  std::vector<std::string> heard;
  for (const host::OneShot& s : shots) heard.push_back(s.clip.name);
  EXPECT_EQ(heard, (std::vector<std::string>{"step", "step", "start", "stop"}));
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[2].position, cars[0]->object().position()) << "heard at the car";
}

// The speed limit for getting out lies between the two speeds used, 9 and 18 km/h; the test does
// not pin it down further. The request has to outlive the frame of the press, because no second
// press follows.
TEST_F(SceneControllerTest, GettingOutWaitsUntilTheCarIsSlow) {
  Tap(Key::kF);
  Tap(Key::kE);
  host::RigidBody& body = *cars[0]->object().Get<host::RigidBody>();
  body.set_velocity({0, 0, 5});  // 18 km/h
  Tap(Key::kF);
  EXPECT_EQ(controller->vehicle(), cars[0]);
  EXPECT_FALSE(player().activeFlag());
  EXPECT_FALSE(cars[0]->engineRunning()) << "the engine stops so that the parking brake holds";
  body.set_velocity({0, 0, 2.5f});  // 9 km/h
  Frames(1);
  EXPECT_EQ(controller->vehicle(), nullptr) << "the one press gets the driver out once slow";
  EXPECT_TRUE(player().activeInScene());
}

TEST_F(SceneControllerTest, StartingTheEngineAgainCancelsGettingOut) {
  Tap(Key::kF);
  host::RigidBody& body = *cars[0]->object().Get<host::RigidBody>();
  body.set_velocity({0, 0, 5});
  Tap(Key::kF);
  // Drops the pending request. Without that, the standstill set next would meet the speed
  // condition and put the driver out.
  Tap(Key::kE);
  body.set_velocity({0, 0, 0});
  Frames(2);
  EXPECT_EQ(controller->vehicle(), cars[0]);
  EXPECT_TRUE(cars[0]->engineRunning());
}

class NearestCarTest : public SceneControllerTest {
 protected:
  // The constructor runs before SetUp builds the scene, so these spots are in place in time. From
  // the origin the cars are about 3.4, 2 and 5 units away along the ground: the nearest is the
  // second, so taking the first in the list would fail.
  NearestCarTest() { car_spots = {{0, 0.5f, 3.4f}, {2, 0.5f, 0}, {-5, 0.5f, 0}}; }
};

TEST_F(NearestCarTest, TakesTheNearestCarWithinReach) {
  Tap(Key::kF);
  EXPECT_EQ(controller->vehicle(), cars[1]);
  Tap(Key::kF);
  // The other two cars are farther still, about 5 and 8 units, so no car may be taken.
  player().SetPosition({-5, 0, 4});  // 4 units from the third car: out of reach
  Tap(Key::kF);
  EXPECT_EQ(controller->vehicle(), nullptr);
  EXPECT_TRUE(player().activeFlag());
}

TEST_F(SceneControllerTest, WalksTurnsAndStopsAtAWall) {
  player().SetPosition({-20, 0, 0});
  input().PressKey(Key::kW);
  Frames(30);                                    // half a second
  EXPECT_NEAR(player().position().z, 2, 1e-3f);  // 4 units per second
  input().ReleaseKey(Key::kW);
  input().AddMouseMotion(45);  // 2 degrees per unit
  Frames(1);
  EXPECT_NEAR(player().eulerAngles().y, 90, 1e-3f);

  host::SceneObject& wall = engine->CreateObject("Wall");
  wall.SetPosition({-17, 1, 2});
  wall.Add<host::BoxCollider>().set_size({1, 2, 4});
  input().PressKey(Key::kW);
  Frames(120);
  // The wall's near face is at -17 - 0.5 = -17.5 and the capsule's radius is 0.35, so the player
  // stops near -17.85. Two seconds of free walking would have reached -12.
  EXPECT_LT(player().position().x, -17.5f);
  EXPECT_GT(player().position().x, -18.5f);
}

TEST_F(SceneControllerTest, TouchButtonsStandInForTheAxes) {
  host::SceneObject& pads = engine->CreateObject("Pads");
  Pad* pad[4];
  for (Pad*& p : pad) p = &pads.Add<Pad>();
  controller->leftButton = host::vehicle::PressSource::Of(*pad[0]);
  controller->rightButton = host::vehicle::PressSource::Of(*pad[1]);
  controller->upButton = host::vehicle::PressSource::Of(*pad[2]);
  controller->downButton = host::vehicle::PressSource::Of(*pad[3]);
  // Opposite buttons subtract: right 1 minus left 0.25 gives 0.75, and up 0.5 minus down 1 gives
  // -0.5.
  pad[0]->buttonInput = 0.25f;
  pad[1]->buttonInput = 1;
  pad[2]->buttonInput = 0.5f;
  pad[3]->buttonInput = 1;
  // Held to the end of the test, so the later values also show that the touch buttons take
  // precedence over the keys.
  input().PressKey(Key::kA);
  Frames(1);
  EXPECT_EQ(controller->horizontalInput(), -1) << "keys while not on a touch screen";
  controller->touchScreen = true;
  EXPECT_EQ(controller->horizontalInput(), 0.75f);
  EXPECT_EQ(controller->verticalInput(), -0.5f);

  // Driving, the buttons reach the car through the host's axes.
  Tap(Key::kF);
  Frames(1);
  EXPECT_EQ(input().Axis("Vertical"), -0.5f);
  EXPECT_EQ(input().Axis("Horizontal"), 0.75f);
  Tap(Key::kF);
  EXPECT_EQ(input().Axis("Vertical"), 0) << "back to the keys after getting out";

  engine->Destroy(pads);
  Frames(1);
  // Still on the touch screen, so the held key does not step in with its -1.
  EXPECT_EQ(controller->horizontalInput(), 0) << "a button that is gone reads 0";
}

TEST_F(SceneControllerTest, CamerasChaseTheCarAndSitInTheCockpit) {
  host::SceneObject& camera = *controller->cameraRig;
  // The walking camera sits 2.2 above and 3.5 behind the player, in the player's own axes.
  EXPECT_NEAR(host::Distance(camera.position(), player().PointToWorld({0, 2.2f, -3.5f})), 0, 1e-4f);
  Tap(Key::kF);
  Vehicle& car = *cars[0];
  // Checked after the single frame of the tap, so the camera has to jump to its place and not
  // glide there.
  EXPECT_NEAR(host::Distance(camera.position(), car.object().PointToWorld(car.chasePoint)), 0,
              1e-4f);
  const Vec3 look = camera.forward();
  EXPECT_GT(look.z, 0.9f);  // looking along the car
  Tap(Key::kC);
  EXPECT_EQ(controller->cameraView(), CameraView::kCockpit);
  EXPECT_NEAR(host::Distance(camera.position(), car.object().PointToWorld(car.cockpitPoint)), 0,
              1e-4f);
  Tap(Key::kC);
  // The cycle skips a view that has no camera object; once one is assigned, it runs chase,
  // cockpit, orbit, chase.
  EXPECT_EQ(controller->cameraView(), CameraView::kChase) << "no orbit camera in this scene";

  host::SceneObject& orbit = engine->CreateObject("Orbit");
  controller->orbitCamera = orbit;
  Tap(Key::kC);
  Tap(Key::kC);
  EXPECT_EQ(controller->cameraView(), CameraView::kOrbit);
  EXPECT_TRUE(orbit.activeFlag());
  // The orbit view has an object of its own, so exactly one of the two may be active at a time.
  EXPECT_FALSE(camera.activeFlag());
  Tap(Key::kC);
  EXPECT_EQ(controller->cameraView(), CameraView::kChase);
  EXPECT_FALSE(orbit.activeFlag());
  EXPECT_TRUE(camera.activeFlag());
}

TEST_F(SceneControllerTest, PauseStopsTimeAndReloadBuildsTheSceneAgain) {
  Tap(Key::kP);
  EXPECT_TRUE(controller->paused());
  EXPECT_EQ(engine->time().timeScale, 0);
  input().PressKey(Key::kW);
  Frames(10);
  EXPECT_EQ(player().position().z, 0) << "nobody walks while paused";
  Tap(Key::kF);
  EXPECT_EQ(controller->vehicle(), nullptr) << "nor gets into a car";
  input().ReleaseKey(Key::kW);
  Tap(Key::kP);
  EXPECT_EQ(engine->time().timeScale, 1);

  // Reloads from the paused state on purpose: the time scale of 0 must not carry over into the new
  // scene.
  Tap(Key::kP);
  Tap(Key::kR);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine->activeSceneIndex(), 2);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
