/*
 * Assembles the drag race out of objects and components and wires them to each other; the race
 * itself runs in the components. BuildDragRace is the entry point and calls the helpers, each of
 * which creates one group of objects and hands back the references that later steps need. The
 * order follows those references: the canvas comes before the car because the gauges and gear text
 * hang below it, and the car before the camera, road, countdown and buttons that refer to it. The
 * front end comes last and is told about the screen by object paths.
 */
#include "content/drag_race_scene.h"

#include <tuple>
#include <vector>

#include "content/front_end.h"
#include "content/scene_list.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/car_info.h"
#include "dragrace/car_physics.h"
#include "dragrace/countdown.h"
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
#include "host/ui.h"

namespace content {
namespace {

// The name serves twice, as the name of the new child object and as the name of its clip, so
// renaming one renames the other.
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

// Copies of these are laid by the road controller. They sit below an inactive holder, so the
// templates themselves take no part in the race while their copies come out active.
struct Templates {
  host::SceneObject* road;
  host::SceneObject* flag;
};

Templates BuildTemplates(host::Engine& engine) {
  host::SceneObject& holder = engine.CreateObject("Prefabs");
  // The flag is cleared before the templates are created, so they are under an inactive parent
  // from the start.
  holder.SetActiveFlag(false);
  host::SceneObject& road = engine.CreateObject("RoadPart", &holder);
  host::SceneObject& flag = engine.CreateObject("FinishFlag", &holder);
  flag.set_tag("Flag");
  auto& trigger = flag.Add<host::BoxCollider>();
  trigger.isTrigger = true;
  // Spans the whole road width and well above the car.
  trigger.size = {1.0f, 10.0f, 20.0f};
  return {&road, &flag};
}

// The drag car: tuned for a run of about 16 s from the start to the flag through all six
// gears, then about 6 s of braking.
CarControllerPlayer& BuildCar(host::Engine& engine, host::SceneObject& canvas) {
  host::SceneObject& car = engine.CreateObject(kDragCarName);
  car.SetPosition({0, 0, 0});
  auto& body = car.Add<host::RigidBody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto& box = car.Add<host::BoxCollider>();
  box.size = {4.4f, 1.3f, 2.0f};  // the car points along +x
  // Half of the 1.3 height, so the box stands on the car's origin, which lies at road level.
  box.center = {0, 0.65f, 0};

  // The wheels below become siblings of the shell, not its children, so turning the shell as
  // CarPhysics' RotatingPart does not carry them along.
  host::SceneObject& shell = engine.CreateObject("Body", &car);
  std::vector<host::ObjectRef> wheels;
  // With the nose along +x, the left side is +z. The list keeps the order front left, front right,
  // rear left, rear right.
  for (auto [name, x, z] :
       {std::tuple{"Wheel FL", 1.4f, 0.8f}, std::tuple{"Wheel FR", 1.4f, -0.8f},
        std::tuple{"Wheel RL", -1.4f, 0.8f}, std::tuple{"Wheel RR", -1.4f, -0.8f}}) {
    host::SceneObject& wheel = engine.CreateObject(name, &car);
    wheel.SetLocalPosition({x, 0.35f, z});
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
  // Braking has the opposite sign to driving and nitro, so the shell tips the other way.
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

  // Its gameController is still unset on return; BuildDragRace fills it in once the game
  // controller exists.
  auto& controller = car.Add<CarControllerPlayer>();
  car.Add<WheelRotator>().wheels = wheels;

  host::SceneObject& sounds = engine.CreateObject("Sounds", &car);
  auto& sc = sounds.Add<SoundController>();
  // The gear change is a single sound, while the other four loop for as long as they play.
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
  // The first stretch of road is an active object of its own, since the template of the same name
  // sits under the inactive holder. It becomes lastRoadPart below.
  host::SceneObject& road = engine.CreateObject("RoadPart");
  road.SetPosition({0, 0, 0});

  host::SceneObject& canvas = engine.CreateObject(kDragCanvasName);
  CarControllerPlayer& controller = BuildCar(engine, canvas);
  host::SceneObject& car = controller.object();

  auto& camera = engine.CreateObject("RaceCamera").Add<SimpleCameraController>();
  // Seven units behind the car and 2.5 above it, as the car starts at the origin facing +x.
  camera.object().SetPosition({-7.0f, 2.5f, 0});
  camera.object().SetEulerAngles({10.0f, 90.0f, 0});  // looking down the road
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
  // This name and RestartButton below are repeated in kResultTextPath and kRestartButtonPath, so a
  // change here must be made there too.
  game.resultText = Label(engine, panel, "ResultText", "");
  game.currentScene = kDragRaceScene;
  engine.CreateObject("RestartButton", &panel)
      .Add<host::Button>()
      .AddListener(game, &GameController::Restart);
  // Hidden only after its children are in place; text and button disappear with the panel until it
  // is activated.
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
  // Paths start at the canvas, for example "Canvas/GearUpButton". The std::string is needed
  // because two plain character pointers cannot be joined with +.
  BuildPlayFrontEnd(engine, {kDragCanvasName,
                             std::string(kDragCanvasName) + "/PauseButton",
                             {std::string(kDragCanvasName) + "/" + kGearUpButtonPath,
                              std::string(kDragCanvasName) + "/" + kGearDownButtonPath,
                              std::string(kDragCanvasName) + "/" + kNitroButtonPath},
                             {std::string(kDragCanvasName) + "/" + kGameOverPanelPath}});
}

}  // namespace content
