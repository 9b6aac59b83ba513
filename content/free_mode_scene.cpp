/*
 * Builds the two free-roam scenes, harbour and airfield, from one shared procedure and two tables
 * of data. A Layout holds what differs between them: light, spawn point, solid blocks, lamps and
 * car tuning. BuildFreeRoam turns it into objects, starting with the world and the cars, then the
 * player with its scene controller, and finally the screen. Two results are passed between the
 * steps: the sun goes from the lights to the help panel, and the scene controller goes to the back
 * button and the touch buttons. The screen layout runs last, when the objects it arranges exist.
 */
#include "content/free_mode_scene.h"

#include <array>
#include <string>
#include <vector>

#include "content/layout/screens.h"
#include "content/scene_list.h"
#include "host/audio_source.h"
#include "host/colliders.h"
#include "host/layers.h"
#include "host/physics.h"
#include "host/render/light.h"
#include "host/ui.h"
#include "host/vehicle/scene_controller.h"
#include "host/vehicle/vehicle.h"
#include "host/vehicle/walker.h"
#include "host/wheel_collider.h"
#include "vehicle/car_control_script1.h"
#include "vehicle/example_scene_free.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"

namespace content {
namespace {

using host::Colour;
using host::Engine;
using host::SceneObject;
using host::Vec3;

// The phone build turns this on; it shows the on-screen direction buttons and lets the scene
// controller read them.
constexpr bool kTouchScreen = false;

// A solid block of the scenery: quay, container, hangar.
struct Block {
  // The tables fill this struct by position, so the order of the fields matters. Heading may be
  // left out and is then 0.
  std::string name;
  // For a block that stands on the ground, y is half its height: the harbour office is 4 high and
  // has y = 2.
  Vec3 at;  // centre
  Vec3 size;
  float heading = 0;
};

// A car the player can take, and its tuning.
struct CarSpec {
  // The car tables are positional too: swapping two neighbouring floats here would still compile
  // and quietly exchange their values in each car.
  const char* name;
  Vec3 at;
  float heading;
  float mass;
  Vec3 hull;    // edge lengths of the body box
  // Half the wheelbase: 1.35 puts the axles 2.7 apart.
  float axle;   // distance of each axle from the centre, along z
  float track;  // distance of each wheel from the centre line, along x
  float wheelRadius;
  float maxTorque, topSpeed, maxReverseSpeed, maxBrakeTorque;
  // Rising values, one per gear. In both tables the last one stays below the car's topSpeed, and
  // the number of gears differs between cars.
  std::vector<int> gearRatio;
};

struct Layout {
  Vec3 sunAngles;
  Colour sunColour;
  float sunIntensity;  // before the help panel's start puts it at 1
  Colour lampColour;
  // Where the player starts on foot, at the height of the feet.
  Vec3 spawn;
  float spawnHeading;
  std::vector<Block> blocks;
  std::vector<Vec3> lamps;
  std::vector<CarSpec> cars;
};

// ---- Harbour -------------------------------------------------------------------------------

std::vector<Block> HarbourBlocks() {
  // Centred at y = -0.5 and 1 thick, the quay has its top at y = 0, the level on which the other
  // objects stand. It covers x from -42 to 42 and z from -50 to 370, so anything added outside
  // that would hang over the water floor.
  std::vector<Block> blocks = {
      // The quay the player drives on, and the water floor three units below its edge.
      {"Quay", {0, -0.5f, 160}, {84, 1, 420}},
      {"Harbour floor", {0, -3.5f, 160}, {600, 1, 800}},
      {"Harbour office", {-15, 2, -22}, {8, 4, 6}},
  };
  // Container stacks in three rows on each side of the quay road, one to three high.
  constexpr float kContainerHeight = 2.6f;
  for (int side : {-1, 1}) {
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i < 12; ++i) {
        // Varies the height without random numbers, so the harbour is the same on each load. For
        // side 1, row 1, i 4 the sum is 4 + 2 + 1 = 7, the remainder 1 and the stack 2 high.
        // Neighbours along a row differ, as do facing stacks on the two sides.
        const int stack = 1 + (i + row * 2 + (side > 0 ? 1 : 0)) % 3;
        const float h = stack * kContainerHeight;
        // A stack is one box, whatever its height. Side -1, row 1, i 4 gives "Containers -2.4" at
        // x = -20.2, z = 66. Rows 3.2 apart leave 0.7 between boxes 2.5 wide, and steps of 14
        // leave 1.8 between lengths of 12.2. The innermost faces are at 15.75 from the middle,
        // which keeps the road and its lamps clear.
        blocks.push_back(
            {"Containers " + std::to_string(side * (row + 1)) + "." + std::to_string(i),
             {side * (17.0f + row * 3.2f), h / 2, 10.0f + i * 14.0f},
             {2.5f, h, 12.2f}});
      }
    }
  }
  // Bollards along both quay edges.
  for (int side : {-1, 1})
    for (int i = 0; i < 40; ++i)
      blocks.push_back({"Bollard", {side * 41.0f, 0.4f, -40.0f + i * 10.0f}, {0.5f, 0.8f, 0.5f}});
  return blocks;
}

// Facing pairs along the road, from z = -20 to z = 305, between the road's middle and the
// containers.
std::vector<Vec3> HarbourLamps() {
  std::vector<Vec3> lamps;
  for (int side : {-1, 1})
    for (int i = 0; i < 14; ++i) lamps.push_back({side * 11.0f, 6, -20.0f + i * 25.0f});
  return lamps;
}

const Layout& Harbour() {
  // Built on the first call and kept for the life of the program, so loading the scene again
  // reuses the same data. Callers get a const reference and must not expect to alter it. In each
  // car, the three numbers after the hull are axle, track and wheel radius.
  static const Layout layout = {
      {35, 200, 0},
      {0.55f, 0.62f, 0.85f, 1},  // moonlight
      0.25f,
      {1.0f, 0.78f, 0.45f, 1},  // sodium lamps
      {0, 0, -9},
      0,
      HarbourBlocks(),
      HarbourLamps(),
      {
          {"Coupe",
           {0, 0.5f, 0},
           0,
           1250,
           {1.8f, 0.55f, 4.3f},
           1.35f,
           0.8f,
           0.34f,
           550,
           180,
           40,
           1800,
           {30, 60, 95, 130, 170}},
          {"Pickup",
           {-6.5f, 0.55f, -4},
           0,
           1700,
           {2.0f, 0.8f, 5.1f},
           1.6f,
           0.9f,
           0.4f,
           1200,
           150,
           35,
           2400,
           {25, 50, 80, 110, 140}},
          {"Van",
           {6.5f, 0.55f, -6},
           0,
           2000,
           {2.0f, 1.1f, 4.9f},
           1.55f,
           0.9f,
           0.38f,
           1300,
           130,
           30,
           2600,
           {20, 45, 70, 100}},
      },
  };
  return layout;
}

// ---- Airfield ------------------------------------------------------------------------------

std::vector<Block> AirfieldBlocks() {
  // The desert's top is at y = 0 as well. Hangars are 38 apart and 26 deep, leaving gaps of 12.
  // The cones mark a strip 48 wide and run to z = 535, inside the desert's edge at 600.
  std::vector<Block> blocks = {
      {"Desert", {0, -0.5f, 0}, {1200, 1, 1200}},
      {"Control tower", {48, 10, -30}, {6, 20, 6}},
      {"Fuel depot", {55, 2, 40}, {10, 4, 16}},
  };
  for (int i = 0; i < 3; ++i)
    blocks.push_back(
        {"Hangar " + std::to_string(i + 1), {-62, 6, -20.0f + i * 38.0f}, {30, 12, 26}});
  // Marker cones along both runway edges.
  for (int side : {-1, 1})
    for (int i = 0; i < 24; ++i)
      blocks.push_back({"Cone", {side * 24.0f, 0.25f, -40.0f + i * 25.0f}, {0.4f, 0.5f, 0.4f}});
  return blocks;
}

const Layout& Airfield() {
  // Same field order as the harbour. The only lamp sits one unit above the top of the 20-high
  // control tower, so moving the tower means moving it too.
  static const Layout layout = {
      {50, 120, 0},
      {1.0f, 0.93f, 0.8f, 1},  // desert sun
      1.4f,
      {1, 1, 1, 1},
      {0, 0, -10},
      0,
      AirfieldBlocks(),
      {{48, 21, -30}},  // the beacon on the tower
      {
          {"Rally",
           {0, 0.5f, 0},
           0,
           1150,
           {1.8f, 0.5f, 4.1f},
           1.3f,
           0.8f,
           0.34f,
           950,
           190,
           45,
           1800,
           {35, 70, 105, 140, 175}},
          {"Buggy",
           {-8, 0.55f, 3},
           0,
           900,
           {1.7f, 0.6f, 3.4f},
           1.1f,
           0.85f,
           0.4f,
           700,
           140,
           40,
           1400,
           {30, 60, 90, 120}},
          {"Roadster",
           {8, 0.5f, 3},
           0,
           1100,
           {1.75f, 0.45f, 4.0f},
           1.3f,
           0.78f,
           0.33f,
           1000,
           210,
           40,
           1900,
           {40, 80, 120, 160, 200}},
      },
  };
  return layout;
}

// ---- Builders ------------------------------------------------------------------------------

void BuildBlocks(Engine& engine, const std::vector<Block>& blocks) {
  SceneObject& root = engine.CreateObject("Scenery");
  for (const Block& b : blocks) {
    SceneObject& o = engine.CreateObject(b.name, &root);
    o.SetPosition(b.at);
    o.SetEulerAngles({0, b.heading, 0});
    // A collider without a rigid body: the scenery is fixed and only there to be driven on or
    // bumped into.
    o.Add<host::BoxCollider>().size = b.size;
  }
}

// The sun is handed back through the pointer reference, because the help panel is given it later.
void BuildLights(Engine& engine, const Layout& layout, SceneObject*& sun) {
  sun = &engine.CreateObject("Directional Light");
  sun->SetEulerAngles(layout.sunAngles);
  host::Light& light = sun->Add<host::Light>();
  light.colour = layout.sunColour;
  light.intensity = layout.sunIntensity;
  SceneObject& lamps = engine.CreateObject("Lamps");
  for (const Vec3& at : layout.lamps) {
    SceneObject& lamp = engine.CreateObject("Lamp", &lamps);
    lamp.SetPosition(at);
    host::Light& l = lamp.Add<host::Light>();
    l.kind = host::LightKind::kPoint;
    l.colour = layout.lampColour;
    l.intensity = 1.2f;
    // Harbour lamps stand 25 apart along the road, so with a reach of 18 the light of neighbours
    // overlaps and leaves no unlit stretch between them.
    l.range = 18;
  }
}

// A car on four wheel colliders with CarControlScript1, which the player can get into.
void BuildCar(Engine& engine, SceneObject& parent, const CarSpec& spec) {
  SceneObject& car = engine.CreateObject(spec.name, &parent);
  car.set_layer(host::kCarLayer);
  // The wheel centres are level with the car's origin, so the starting height has to exceed the
  // wheel radius. The coupe at 0.5 with a radius of 0.34 begins with its tyres 0.16 above the
  // ground instead of sunk into it.
  car.SetPosition(spec.at);
  car.SetEulerAngles({0, spec.heading, 0});
  host::RigidBody& body = car.Add<host::RigidBody>();
  body.mass = spec.mass;
  host::BoxCollider& hull = car.Add<host::BoxCollider>();
  // Keeps the underside 0.12 above the car's origin for any hull height. For the coupe the centre
  // is 0.12 + 0.275 = 0.395 and the box reaches up to 0.67.
  hull.center = {0, 0.12f + spec.hull.y / 2, 0};
  hull.size = spec.hull;

  CarControlScript1& script = car.Add<CarControlScript1>();
  // Below the hull and slightly forward; a low centre of mass makes the car harder to roll over.
  // This and the steering values are shared by the cars, while the rest comes from the spec.
  script.centerOfMass = {0, -0.25f, 0.1f};
  script.maxTorque = spec.maxTorque;
  script.topSpeed = spec.topSpeed;
  script.maxReverseSpeed = spec.maxReverseSpeed;
  script.maxBrakeTorque = spec.maxBrakeTorque;
  script.lowSpeedSteerAngle = 30;
  script.highSpeedSteerAngle = 6;
  script.lowestSteerAtSpeed = 40;
  script.gearRatio = spec.gearRatio;

  // One row per wheel, with the signs of its corner and pointers to the two script fields it
  // fills. This lets a single loop serve fields that have separate names. In a row, collider and
  // mesh must belong to the same corner, or a visible wheel would be paired with another wheel's
  // collider.
  struct WheelSlot {
    const char* name;
    float x, z;
    host::Ref<host::WheelCollider> CarControlScript1::*collider;
    host::ObjectRef CarControlScript1::*mesh;
  };
  const std::array<WheelSlot, 4> slots = {{
      {"WheelFL", -1, 1, &CarControlScript1::WheelFL, &CarControlScript1::WheelFLTrans},
      {"WheelFR", 1, 1, &CarControlScript1::WheelFR, &CarControlScript1::WheelFRTrans},
      {"WheelRL", -1, -1, &CarControlScript1::WheelRL, &CarControlScript1::WheelRLTrans},
      {"WheelRR", 1, -1, &CarControlScript1::WheelRR, &CarControlScript1::WheelRRTrans},
  }};
  for (const WheelSlot& slot : slots) {
    // The coupe's front left wheel, for example, is at (-1 * 0.8, 0, 1 * 1.35).
    const Vec3 at{slot.x * spec.track, 0, slot.z * spec.axle};
    SceneObject& w = engine.CreateObject(slot.name, &car);
    w.SetLocalPosition(at);
    host::WheelCollider& wheel = w.Add<host::WheelCollider>();
    wheel.radius = spec.wheelRadius;
    script.*slot.collider = wheel;
    // The visible wheel is a sibling of the collider's object, not its child, so the script can
    // move or spin it without disturbing the collider.
    SceneObject& mesh = engine.CreateObject(std::string(slot.name) + " mesh", &car);
    mesh.SetLocalPosition(at);
    script.*slot.mesh = mesh;
  }

  SceneObject& engine_object = engine.CreateObject("Engine", &car);
  host::AudioSource& sound = engine_object.Add<host::AudioSource>();
  sound.clip = {std::string(spec.name) + " engine", 0};
  sound.loop = true;
  // The script and the vehicle below share this one source, so whatever either does to it affects
  // both.
  script.audio = sound;

  host::vehicle::Vehicle& vehicle = car.Add<host::vehicle::Vehicle>();
  vehicle.controls.emplace_back(script);
  vehicle.engineSound = sound;
  // Beside the left door, 0.9 out from the hull: x = -1.8 for the coupe. The walker's capsule has
  // a radius of 0.35, so the player steps out clear of the car's side.
  vehicle.exitPoint = {-(spec.hull.x / 2 + 0.9f), 0, 0.3f};
  // On the left, 0.45 above the top of the hull; for the coupe that is a height of 1.12.
  vehicle.cockpitPoint = {-0.35f, 0.12f + spec.hull.y + 0.45f, 0.1f};
  // Scales with the car so that a longer one does not fill the view. The coupe gives a height of
  // 2.45 and a distance of 2.15 + 4.5 = 6.65 behind its centre.
  vehicle.chasePoint = {0, spec.hull.y + 1.9f, -(spec.hull.z / 2 + 4.5f)};
}

host::vehicle::SceneController& BuildPlayer(Engine& engine, const Layout& layout) {
  SceneObject& player = engine.CreateObject(free_mode::kPlayer);
  player.SetPosition(layout.spawn);
  player.SetEulerAngles({0, layout.spawnHeading, 0});
  host::RigidBody& body = player.Add<host::RigidBody>();
  body.isKinematic = true;
  body.mass = 80;
  host::CapsuleCollider& capsule = player.Add<host::CapsuleCollider>();
  capsule.radius = 0.35f;
  capsule.height = 1.8f;
  // Half the height, which puts the bottom of the capsule at the player's origin. A spawn point at
  // y = 0 therefore stands the player on the ground.
  capsule.center = {0, 0.9f, 0};
  player.Add<host::vehicle::Walker>();

  SceneObject& camera = engine.CreateObject(free_mode::kCamera);
  auto& controls = engine.CreateObject(free_mode::kControls).Add<host::vehicle::SceneController>();
  controls.player = player;
  controls.cameraRig = camera;
  controls.menuScene = kGarageScene;
  controls.touchScreen = kTouchScreen;
  // controls.orbitCamera: the orbit camera of the open world can join here as a third view.
  return controls;
}

// The on-screen direction buttons of touch screens: left, right, up and down.
void BuildTouchControls(Engine& engine, SceneObject& canvas,
                        host::vehicle::SceneController& controls) {
  SceneObject& panel = engine.CreateObject("TouchControls", &canvas);
  // The buttons are built and wired with or without a touch screen; the constant only decides
  // whether the panel is active.
  panel.SetActiveFlag(kTouchScreen);
  auto& left = engine.CreateObject("Left", &panel).Add<TouchButton>();
  auto& right = engine.CreateObject("Right", &panel).Add<TouchButton1>();
  SceneObject& up_object = engine.CreateObject("Up", &panel);
  auto& up = up_object.Add<TouchButton2>();
  // Pointers to the seven separate fields, in order, so that the loop can fill them. The loop's
  // bound must match this list: a larger one would run past its end, a smaller one would leave
  // fields unset.
  host::Ref<host::AudioSource>* sources[] = {&up.audioSource,  &up.audioSource1, &up.audioSource2,
                                             &up.audioSource3, &up.audioSource4, &up.audioSource5,
                                             &up.audioSource6};
  for (int i = 0; i < 7; ++i) {
    host::AudioSource& s = up_object.Add<host::AudioSource>();
    s.clip = {"button engine " + std::to_string(i), 0};
    *sources[i] = s;
  }
  host::ObjectRef* bands[] = {&up.ash1, &up.ash2, &up.ash3, &up.ash4, &up.ash5};
  // Names count from 1 while the index counts from 0, so that "ash1" lands in the field ash1.
  for (int i = 0; i < 5; ++i)
    *bands[i] = engine.CreateObject("ash" + std::to_string(i + 1), &up_object);
  SceneObject& down_object = engine.CreateObject("Down", &panel);
  auto& down = down_object.Add<TouchButton3>();
  down.GO1 = engine.CreateObject("Brake light left", &down_object);
  down.GO2 = engine.CreateObject("Brake light right", &down_object);

  // The four buttons are of four unrelated types; PressSource::Of turns each into the one kind of
  // value the controller's fields take.
  controls.leftButton = host::vehicle::PressSource::Of(left);
  controls.rightButton = host::vehicle::PressSource::Of(right);
  controls.upButton = host::vehicle::PressSource::Of(up);
  controls.downButton = host::vehicle::PressSource::Of(down);
}

// The help panel at "Help/Canvas/Background", listing the controller's keys.
void BuildHelp(Engine& engine, SceneObject& sun) {
  // The three names form the path "Help/Canvas/Background", so renaming an object here changes the
  // path by which the panel is found.
  SceneObject& help = engine.CreateObject("Help");
  SceneObject& canvas = engine.CreateObject("Canvas", &help);
  SceneObject& background = engine.CreateObject("Background", &canvas);
  background.Add<host::Image>().colour = {0, 0, 0, 0.55f};
  const char* labels[] = {"ControlText", "Enter_ExitVehicle", "StartTheVehicle",
                          "ReloadScene", "HandBrake",         "SwitchCameras",
                          "Pause"};
  for (const char* name : labels) engine.CreateObject(name, &background).Add<host::Text>();
  // Relies on "ControlText" being among the labels created just above, as the result of Find is
  // used without a check.
  background.Find("ControlText")->Get<host::Text>()->text = "Controls";
  help.Add<ExampleSceneFree>().DirectionalLight = sun;
}

void BuildFreeRoam(Engine& engine, const Layout& layout) {
  BuildBlocks(engine, layout.blocks);
  // Set by BuildLights before it returns, and dereferenced for the help panel further down. The
  // lights must therefore come first.
  SceneObject* sun = nullptr;
  BuildLights(engine, layout, sun);
  SceneObject& cars = engine.CreateObject("Cars");
  for (const CarSpec& spec : layout.cars) BuildCar(engine, cars, spec);
  // Has to precede the screen, because the back button's listener and the touch buttons are
  // attached to this controller.
  host::vehicle::SceneController& controls = BuildPlayer(engine, layout);

  SceneObject& canvas = engine.CreateObject("Canvas");
  SceneObject& back = engine.CreateObject("BackToGarage", &canvas);
  engine.CreateObject("Label", &back).Add<host::Text>().text = "Garage";
  back.Add<host::Button>().AddListener(controls, &host::vehicle::SceneController::BackToMenu);
  BuildTouchControls(engine, canvas, controls);
  BuildHelp(engine, *sun);
  // Receives only the engine, so it has to find the screen's objects for itself. Anything it
  // should place must be created before this call.
  layout::LayOutFreeModeScreen(engine);
}

}  // namespace

// The two entry points differ only in the layout they pass; a change to BuildFreeRoam affects both
// scenes.
void BuildFreeMode(Engine& engine) { BuildFreeRoam(engine, Harbour()); }

void BuildFreeMode1(Engine& engine) { BuildFreeRoam(engine, Airfield()); }

}  // namespace content
