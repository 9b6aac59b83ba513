#include "content/scenes/drag_race_scene.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/models/ghost_car_model.h"
#include "content/models/look.h"
#include "content/scenes/front_end.h"
#include "content/scenes/scene_numbers.h"
#include "content/sounds/scene_sounds.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/car_info.h"
#include "dragrace/car_physics.h"
#include "dragrace/countdown.h"
#include "dragrace/drag_race_clock.h"
#include "dragrace/game_controller.h"
#include "dragrace/gearbox.h"
#include "dragrace/nitrometer.h"
#include "dragrace/road_controller.h"
#include "dragrace/simple_camera_controller.h"
#include "dragrace/sound_controller.h"
#include "dragrace/speedometer.h"
#include "dragrace/tachometer.h"
#include "dragrace/wheel_rotator.h"
#include "host/audio_source.h"
#include "host/physics.h"
#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/render/mesh_builder.h"
#include "host/ui.h"
#include "shared/best_time.h"

namespace content {
namespace {

host::AudioSource& Sound(host::Engine& engine, host::SceneObject& parent, const char* name,
                         bool loop) {
  host::SceneObject& o = engine.CreateObject(name, &parent);
  auto& source = o.Add<host::AudioSource>();
  source.clip = {name, 0};
  source.loop = loop;
  return source;
}

host::Text& Label(host::Engine& engine, host::SceneObject& parent, const char* name,
                  const char* text) {
  auto& label = engine.CreateObject(name, &parent).Add<host::Text>();
  label.text = text;
  return label;
}

using host::Colour;

// The road runs along x; its middle line is at z = kRoadMiddle, so the car (z = 0) drives in
// the near lane and the flag (z = 2.35) spans both.
constexpr float kRoadMiddle = 1.2f;
constexpr float kRoadWidth = 12;
constexpr float kPartLength = 30;

// One 30-unit piece of the strip: asphalt, lines, kerbs, grass, fences, trees and a stand.
// Every piece is the same, so a copy costs one draw.
host::MeshPtr RoadPartMesh() {
  static const host::MeshPtr mesh = [] {
    host::MeshBuilder b;
    float half = kRoadWidth * 0.5f;
    b.Paint(Colour::Bytes(64, 66, 72));
    b.Place({0, -0.05f, kRoadMiddle});
    b.Box({kPartLength, 0.1f, kRoadWidth});
    b.Paint(Colour::Bytes(236, 236, 236));
    for (float side : {-1.0f, 1.0f}) {
      b.Place({0, 0.005f, kRoadMiddle + side * (half - 0.4f)});
      b.Box({kPartLength, 0.02f, 0.2f});
    }
    for (int dash = 0; dash < 3; ++dash) {
      b.Place({-10.0f + 10.0f * static_cast<float>(dash), 0.005f, kRoadMiddle});
      b.Box({4, 0.02f, 0.18f});
    }
    // Kerbs, red and white in turn.
    for (int k = 0; k < 20; ++k)
      for (float side : {-1.0f, 1.0f}) {
        b.Paint(k % 2 ? Colour::Bytes(210, 40, 40) : Colour::Bytes(240, 240, 240));
        b.Place(
            {-14.25f + 1.5f * static_cast<float>(k), 0.04f, kRoadMiddle + side * (half + 0.4f)});
        b.Box({1.5f, 0.08f, 0.8f});
      }
    // Grass on both sides, each cell its own shade.
    for (float side : {-1.0f, 1.0f}) {
      b.Place({0, -0.06f, kRoadMiddle + side * (half + 0.8f + 30)});
      b.Paint(Colour::White());
      b.PlaneGrid({kPartLength, 60}, 3, 6, [side](float x, float z) {
        float t = 0.5f + 0.5f * std::sin(x * 0.7f + z * 1.3f + side);
        return Mix(Colour::Bytes(86, 150, 70), Colour::Bytes(104, 168, 80), t);
      });
    }
    // Fences: posts and two rails.
    b.Paint(Colour::Bytes(200, 204, 210));
    for (float side : {-1.0f, 1.0f}) {
      float z = kRoadMiddle + side * (half + 3);
      for (int p = 0; p < 6; ++p) {
        b.Place({-15.0f + 5.0f * static_cast<float>(p), 0.5f, z});
        b.Box({0.12f, 1, 0.12f});
      }
      for (float y : {0.5f, 0.9f}) {
        b.Place({0, y, z});
        b.Box({kPartLength, 0.08f, 0.06f});
      }
    }
    // Trees behind the near fence: a trunk and two cones of leaves.
    struct Tree {
      float x, z, size;
    };
    for (Tree t : {Tree{-11, -12, 1.0f}, Tree{-2, -16, 1.3f}, Tree{8, -11, 0.9f},
                   Tree{13, -20, 1.2f}, Tree{-6, -24, 1.1f}}) {
      b.Paint(Colour::Bytes(110, 78, 50));
      b.Place({t.x, 0, t.z}, host::Quat::Identity(), {t.size, t.size, t.size});
      b.Cone(0.25f, 0.2f, 1.4f, 6);
      b.Paint(Colour::Bytes(46, 112, 56));
      b.Place({t.x, 1.2f * t.size, t.z}, host::Quat::Identity(), {t.size, t.size, t.size});
      b.Cone(1.6f, 0, 2.6f, 7);
      b.Place({t.x, 2.6f * t.size, t.z}, host::Quat::Identity(), {t.size, t.size, t.size});
      b.Cone(1.1f, 0, 2.0f, 7);
    }
    // A stand across the strip: stepped rows, the crowd as coloured blocks.
    float stand_z = kRoadMiddle + half + 8;
    for (int row = 0; row < 4; ++row) {
      float r = static_cast<float>(row);
      b.Paint(Colour::Bytes(150, 156, 166));
      b.Place({0, 0.4f + 0.8f * r, stand_z + 1.2f * r});
      b.Box({kPartLength - 1, 0.8f + 0.0f, 1.2f});
      for (int seat = 0; seat < 14; ++seat) {
        const Colour crowd[5] = {Colour::Bytes(220, 60, 50), Colour::Bytes(240, 200, 40),
                                 Colour::Bytes(50, 110, 210), Colour::Bytes(240, 240, 240),
                                 Colour::Bytes(40, 160, 90)};
        b.Paint(crowd[(seat * 3 + row * 2) % 5]);
        b.Place({-13.0f + 2.0f * static_cast<float>(seat) + 0.5f * r, 1.1f + 0.8f * r,
                 stand_z + 1.2f * r});
        b.Box({0.5f, 0.6f, 0.4f});
      }
    }
    b.Paint(Colour::Bytes(196, 60, 50));
    b.Place({0, 4.2f, stand_z + 5});
    b.Box({kPartLength - 1, 0.2f, 2});  // the roof
    return b.BuildShared();
  }();
  return mesh;
}

// A checkered banner, 16 x 4 squares of 8 pixels.
std::shared_ptr<const host::RgbImage> CheckerPicture() {
  auto picture = std::make_shared<host::RgbImage>(128, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x) {
      uint8_t v = ((x / 8 + y / 8) % 2) ? 20 : 245;
      picture->Set(x, y, v, v, v);
    }
  return picture;
}

// A gantry over the road in the flag's own space (its origin sits 0.95 below the road,
// 2.35 to the side of the car's lane): two posts and a beam, and a banner between them.
void BuildGantry(host::Engine& engine, host::SceneObject& at, float ground, float middle) {
  host::MeshBuilder frame;
  float half = kRoadWidth * 0.5f + 0.8f;
  frame.Paint(Colour::Bytes(220, 222, 228));
  for (float side : {-1.0f, 1.0f}) {
    frame.Place({0, ground + 3.6f, middle + side * half});
    frame.Box({0.35f, 7.2f, 0.35f});
  }
  frame.Paint(Colour::Bytes(40, 40, 46));
  frame.Place({0, ground + 6.9f, middle});
  frame.Box({0.5f, 0.5f, 2 * half + 0.4f});
  Show(at, frame.BuildShared(), LitPaint(), false);

  host::MeshBuilder banner;
  float y0 = ground + 5.0f, y1 = ground + 6.6f, z0 = middle - half + 0.2f,
        z1 = middle + half - 0.2f;
  for (float side : {-1.0f, 1.0f}) {
    float x = side * 0.05f;
    banner.Quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {side, 0, 0},
                {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  }
  auto material = std::make_shared<host::Material>();
  material->picture = CheckerPicture();
  Show(engine.CreateObject("Banner", &at), banner.BuildShared(), material, false);
}

// The drag car's body and wheels point along +x: the shared shapes turned a quarter round.
host::MeshPtr DragBodyMesh() {
  static const host::MeshPtr mesh = [] {
    host::MeshBuilder b;
    b.Place({}, host::Quat::Euler(0, 90, 0));
    b.Append(*CarBodyMesh(DragCarShape()));
    return b.BuildShared();
  }();
  return mesh;
}

// Copies of these are laid by the road controller. They sit below an inactive holder, so the
// templates themselves take no part in the race while their copies come out active.
struct Templates {
  host::SceneObject* road;
  host::SceneObject* flag;
};

Templates BuildTemplates(host::Engine& engine) {
  host::SceneObject& holder = engine.CreateObject("Prefabs");
  holder.SetActiveFlag(false);
  host::SceneObject& road = engine.CreateObject("RoadPart", &holder);
  Show(road, RoadPartMesh(), LitPaint(), false);
  host::SceneObject& flag = engine.CreateObject("FinishFlag", &holder);
  BuildGantry(engine, flag, 0.95f, kRoadMiddle - 2.35f);
  flag.set_tag("Flag");
  auto& trigger = flag.Add<host::BoxCollider>();
  trigger.set_isTrigger(true);
  // Spans the whole road width and well above the car.
  trigger.set_size({1.0f, 10.0f, 20.0f});
  return {&road, &flag};
}

// The drag car: tuned for a run of about 16 s from the start to the flag through all six
// gears, then about 6 s of braking.
CarControllerPlayer& BuildCar(host::Engine& engine, host::SceneObject& canvas) {
  host::SceneObject& car = engine.CreateObject(kDragCarName);
  car.SetPosition({0, 0, 0});
  auto& body = car.Add<host::RigidBody>();
  body.set_isKinematic(true);
  body.set_useGravity(false);
  auto& box = car.Add<host::BoxCollider>();
  box.set_size({4.4f, 1.3f, 2.0f});  // the car points along +x
  box.set_center({0, 0.65f, 0});

  host::SceneObject& shell = engine.CreateObject("Body", &car);
  Show(shell, DragBodyMesh(), LitPaint(), false);
  host::SceneObject& glass = engine.CreateObject("Glass", &shell);
  glass.SetLocalEulerAngles({0, 90, 0});
  Show(glass, CarGlassMesh(DragCarShape()), GlassPaint(), false);
  std::vector<host::ObjectRef> wheels;
  for (auto [name, x, z] :
       {std::tuple{"Wheel FL", 1.4f, 0.8f}, std::tuple{"Wheel FR", 1.4f, -0.8f},
        std::tuple{"Wheel RL", -1.4f, 0.8f}, std::tuple{"Wheel RR", -1.4f, -0.8f}}) {
    host::SceneObject& wheel = engine.CreateObject(name, &car);
    wheel.SetLocalPosition({x, 0.35f, z});
    // The wheel rotator spins about the wheel's own x: turned so, that is the axle (across
    // the road) and the wheel rolls along +x. Wheels at +z are on the car's left.
    wheel.SetLocalEulerAngles({0, 90, 0});
    Show(wheel, CarWheelMesh(DragCarShape(), z > 0), LitPaint(), false);
    wheels.emplace_back(wheel);
  }

  auto& info = car.Add<CarInfo>();
  info.Name = "Drag Racer";
  info.MaxSpeed = 220;
  info.Acceleration = 100;
  info.GearSpeedRetention = 7;
  info.Power = 300;
  info.NitroPower = 2.5f;
  info.Mass = 1000;
  info.Braking = 40;

  auto& gearbox = car.Add<Gearbox>();
  gearbox.transferText = Label(engine, canvas, "GearText", "1");

  auto& physics = car.Add<CarPhysics>();
  physics.RotatingPart = shell;
  physics.DrivingRotation = 2;
  physics.NitroRotation = 4;
  physics.BrakingRotation = -3;
  physics.Damping = 2;

  auto& tacho = car.Add<Tachometer>();
  tacho.arrow = engine.CreateObject("TachometerArrow", &canvas);
  // The race controller drives this needle; the open-world update stays off here.
  auto& speedo = car.Add<Speedometer>();
  speedo.arrow = engine.CreateObject("SpeedometerArrow", &canvas);
  speedo.set_enabled(false);
  auto& nitro = car.Add<Nitrometer>();
  nitro.arrow = engine.CreateObject("NitroArrow", &canvas);

  auto& controller = car.Add<CarControllerPlayer>();
  // The nitro's flames from the two exhausts at the tail (the car points along +x).
  for (float z : {-0.45f, 0.45f}) {
    host::SceneObject& pipe = engine.CreateObject("Exhaust flame", &car);
    pipe.SetLocalPosition({-2.25f, 0.38f, z});
    auto& flame = pipe.Add<host::ParticleEmitter>();
    flame.rate = 90;
    flame.velocity = {-7, 0.4f, 0};
    flame.spread = 0.6f;
    flame.inherit = 1;
    flame.look = {{1, 0.78f, 0.3f, 0.95f}, {0.9f, 0.2f, 0.05f, 0}, 0.45f, 0.15f, 0.2f, 0, 0, true};
    flame.when = [](host::SceneObject& o) {
      const auto* player = o.FindInParents<CarControllerPlayer>();
      return player != nullptr && player->isNitro;
    };
  }
  car.Add<WheelRotator>().wheels = wheels;

  host::SceneObject& sounds = engine.CreateObject("Sounds", &car);
  auto& sc = sounds.Add<SoundController>();
  sc.gearSound = Sound(engine, sounds, "GearSound", false);
  sc.engineSound = Sound(engine, sounds, "EngineSound", true);
  sc.nitroSound = Sound(engine, sounds, "NitroSound", true);
  sc.slippageSound = Sound(engine, sounds, "SlippageSound", true);
  sc.brakingSound = Sound(engine, sounds, "BrakingSound", true);
  return controller;
}

}  // namespace

void BuildDragRace(host::Engine& engine) {
  Templates templates = BuildTemplates(engine);
  DaylightScene(engine, {38, 62, 0}, 700);
  host::SceneObject& road = engine.CreateObject("RoadPart");
  road.SetPosition({0, 0, 0});
  Show(road, RoadPartMesh(), LitPaint(), false);
  // The start line: a gantry and a white line across the road just ahead of the car.
  host::SceneObject& start = engine.CreateObject("StartLine", &road);
  start.SetLocalPosition({3.0f, 0, 0});
  BuildGantry(engine, start, 0, kRoadMiddle);
  host::MeshBuilder line;
  line.Paint(Colour::Bytes(245, 245, 245));
  line.Place({0, 0.01f, kRoadMiddle});
  line.Box({0.5f, 0.02f, kRoadWidth - 1});
  Show(engine.CreateObject("Line", &start), line.BuildShared(), LitPaint(), false);

  host::SceneObject& canvas = engine.CreateObject(kDragCanvasName);
  CarControllerPlayer& controller = BuildCar(engine, canvas);
  host::SceneObject& car = controller.object();

  auto& camera = engine.CreateObject("RaceCamera").Add<SimpleCameraController>();
  camera.object().SetPosition({-7.0f, 2.5f, 0});
  camera.object().SetEulerAngles({10.0f, 90.0f, 0});  // looking down the road
  AddSceneCamera(camera.object(), 60, 700);
  camera.player = car;

  auto& roads = engine.CreateObject("RoadController").Add<RoadController>();
  roads.roadPrefab = *templates.road;
  roads.lastRoadPart = road;
  roads.playerCar = car;
  roads.isNeedFinishFlag = true;
  roads.finishFlag = *templates.flag;

  host::SceneObject& panel = engine.CreateObject(kGameOverPanelPath, &canvas);
  auto& game = engine.CreateObject("GameController").Add<GameController>();
  game.gameOverPanel = panel;
  game.resultText = Label(engine, panel, "ResultText", "");
  game.currentScene = kDragRaceScene;
  // The race's time and the strip's best under the result.
  auto& times = panel.Add<shared::RunTimePanel>();
  times.timeText = Label(engine, panel, "RunTime", "");
  times.newBestText = Label(engine, panel, "NewBest", "");
  auto& clock = car.Add<DragRaceClock>();
  clock.controller = controller;
  // The best run's ghost races in the other lane.
  clock.ghost = BuildGhostCar(engine, DragCarShape(), {0, 0, 2 * kRoadMiddle}, {0, 90, 0});
  engine.CreateObject("RestartButton", &panel)
      .Add<host::Button>()
      .AddListener(game, &GameController::Restart);
  panel.SetActiveFlag(false);
  controller.gameController = game;

  auto& countdown = engine.CreateObject("Countdown").Add<Countdown>();
  countdown.carController = controller;
  countdown.countdownText = Label(engine, canvas, "CountdownText", "3");

  engine.CreateObject(kGearUpButtonPath, &canvas)
      .Add<host::Button>()
      .AddListener(controller, &CarControllerPlayer::NextGear);
  engine.CreateObject(kGearDownButtonPath, &canvas)
      .Add<host::Button>()
      .AddListener(controller, &CarControllerPlayer::PreviousGear);
  engine.CreateObject(kNitroButtonPath, &canvas)
      .Add<host::Button>()
      .AddListener(controller, &CarControllerPlayer::EnableNitro);
  BuildPlayFrontEnd(engine, {kDragCanvasName,
                             std::string(kDragCanvasName) + "/PauseButton",
                             {std::string(kDragCanvasName) + "/" + kGearUpButtonPath,
                              std::string(kDragCanvasName) + "/" + kGearDownButtonPath,
                              std::string(kDragCanvasName) + "/" + kNitroButtonPath},
                             {std::string(kDragCanvasName) + "/" + kGameOverPanelPath},
                             /*backPauses=*/false});
  GiveSoundsTheirClips(engine);
  layout::LayOutRaceScreen(engine);
}

}  // namespace content
