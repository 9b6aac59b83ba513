#include "content/scenes/open_world_scene.h"

#include <algorithm>
#include <vector>

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/models/ghost_car_model.h"
#include "content/models/look.h"
#include "content/scenes/front_end.h"
#include "content/scenes/traffic_scene.h"
#include "content/sounds/scene_sounds.h"
#include "content/world/course_builder.h"
#include "content/world/world_look.h"
#include "dragrace/speedometer.h"
#include "host/audio_source.h"
#include "host/colliders.h"
#include "host/layers.h"
#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/ui.h"
#include "host/wheel_collider.h"
#include "missions/challange_script.h"
#include "missions/challange_script1.h"
#include "missions/challange_script2.h"
#include "missions/challange_script3.h"
#include "missions/challange_script4.h"
#include "missions/challange_script5.h"
#include "missions/start_mission.h"
#include "missions/start_mission1.h"
#include "missions/start_mission2.h"
#include "missions/start_mission3.h"
#include "missions/start_mission4.h"
#include "progress/coin_gameobject.h"
#include "shared/best_time.h"
#include "traffic/traffic_mode_system.h"
#include "traffic/traffic_system_on_off.h"
#include "vehicle/camera_script.h"
#include "vehicle/car_switcher.h"
#include "vehicle/drift_camera.h"
#include "vehicle/graph_overlay.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"
#include "vehicle/touch_button4.h"
#include "vehicle/wheel_drive.h"
#include "world/camera_position.h"
#include "world/car_koordinaten.h"
#include "world/car_y.h"
#include "world/destroy_cubes.h"
#include "world/enable_object.h"
#include "world/frontlights.h"
#include "world/level_reset.h"
#include "world/markers.h"
#include "world/roation_reifen.h"
#include "world/start_nicht_haengen.h"
#include "world/testsound.h"
#include "world/testtest.h"
#include "world/touch_button5.h"
#include "world/water_collider.h"

namespace content {
namespace {

using host::Engine;
using host::SceneObject;
using host::Vec3;

// ---------------------------------------------------------------------------------------------
// The player cars.

struct CarTuning {
  float mass;
  Vec3 hull;          // collider edge lengths; its bottom stands 0.05 above the wheel mounts
  float body_height;  // of the drawn body
  float spring, damper;
  DriveType drive;
};

// In garage order, with kPlayerCarNames. The wheels are where the drawn car has them, as large
// (CarShape), so that the wheel drive's wheel shapes fill the body's wheel arches.
constexpr CarTuning kCars[5] = {
    {1300, {1.8f, 0.6f, 4.2f}, 1.3f, 35000, 4500, DriveType::RearWheelDrive},
    {1250, {1.8f, 0.55f, 4.1f}, 1.25f, 35000, 4500, DriveType::AllWheelDrive},
    {1400, {1.85f, 0.6f, 4.4f}, 1.35f, 38000, 4800, DriveType::RearWheelDrive},
    {2200, {2.1f, 1.0f, 5.2f}, 2.2f, 60000, 7500, DriveType::RearWheelDrive},
    {1900, {2.0f, 0.9f, 5.0f}, 2.0f, 52000, 6500, DriveType::AllWheelDrive},
};

// How far below its mount a wheel rests under a quarter of the car's weight.
float RestingDrop(const CarTuning& tuning) {
  const host::WheelCollider defaults;
  const float rest = defaults.targetPosition * defaults.suspensionDistance;
  return std::max(0.0f, rest - tuning.mass * 9.81f / 4 / tuning.spring);
}

// The wheel drive's template: a wheel of the car's size that it copies onto each wheel.
SceneObject& WheelShape(Engine& engine, SceneObject& templates, const CarShape& look) {
  SceneObject& shape = engine.CreateObject("Wheel shape", &templates);
  Show(engine.CreateObject("Tyre", &shape), CarWheelMeshBothSides(look, look.wheelRadius),
       LitPaint(), false);
  return shape;
}

struct Car {
  SceneObject* root;
  host::RigidBody* body;
};

SceneObject& Child(Engine& engine, const char* name, SceneObject& parent, Vec3 local = {}) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.SetLocalPosition(local);
  return o;
}

Car BuildCar(Engine& engine, const char* name, const CarTuning& tuning, const CarShape& look,
             SceneObject& wheel_shape) {
  SceneObject& car = engine.CreateObject(name);
  car.set_tag("Player");
  car.set_layer(host::kCarLayer);
  car.SetPosition(world::kWaterfront.position);
  car.SetEulerAngles(world::kWaterfront.angles);
  auto& body = car.Add<host::RigidBody>();
  body.set_mass(tuning.mass);
  auto& hull = car.Add<host::BoxCollider>();
  hull.set_size(tuning.hull);
  hull.set_center({0, 0.05f + tuning.hull.y / 2, 0});
  // The wheel drive's wheel shapes are the visible wheels; the body stands on the ground where
  // the wheels rest under the car's weight.
  CarModel model = BuildCarModel(engine, car, look, false);
  // The roads are drawn a little above the ground the wheels run on; the marks lie on them.
  car.Add<host::TyreMarks>().lift = 0.12f;
  model.body->SetLocalPosition({0, -RestingDrop(tuning) - look.wheelRadius, 0});

  const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  for (int i = 0; i < 4; ++i) {
    const Vec3 place = WheelPlace(look, i);
    const Vec3 at{place.x, 0, place.z};
    auto& wheel = Child(engine, names[i], car, at).Add<host::WheelCollider>();
    wheel.radius = look.wheelRadius;
    wheel.suspensionSpring = tuning.spring;
    wheel.suspensionDamper = tuning.damper;
  }

  SceneObject& rig = Child(engine, "CamRig", car);
  Child(engine, "CamLookAtTarget", rig, {0, tuning.body_height, 1.5f});
  Child(engine, "CamPosition", rig, {0, tuning.body_height + 1.8f, -1.5f * look.wheelBase - 3});
  // Looking at the car from its right, far and high enough that it stands over the buttons.
  SceneObject& side =
      Child(engine, "CamSidePosition", rig, {8, tuning.body_height + 1.0f, 0.3f});
  side.SetLocalEulerAngles({15, 270, 0});

  // The lamps glow over the body's headlamps.
  const Vec3 lamp = model.body->localPosition() + HeadlampPlace(look, 1);
  SceneObject& lights = Child(engine, "FrontLights", car, {0, lamp.y, lamp.z});
  lights.Add<frontlights>();
  Show(Child(engine, "Lamp left", lights, {-lamp.x, 0, 0}), LampGlowMesh(look), GlowPaint(), false);
  Show(Child(engine, "Lamp right", lights, {lamp.x, 0, 0}), LampGlowMesh(look), GlowPaint(), false);

  auto& drive = car.Add<WheelDrive>();
  drive.driveType = tuning.drive;
  drive.wheelShape = wheel_shape;
  drive.car_level_restart = car;
  // The car starts at the waterfront's height.
  car.Add<car_y>().y_richtung = world::kWaterfront.position.y;
  return {&car, &body};
}

// ---------------------------------------------------------------------------------------------
// The screens.

struct Screens {
  SceneObject* canvas;
  SceneObject* driving;  // car1
  SceneObject* tacho;
  SceneObject* pause;     // pause_menue
  SceneObject* camera;    // camera_etc
  SceneObject* controls;  // the driving screen's buttons, out once the start-up turn is done
  SceneObject* count_down;
  host::Text* timer_text;
  SceneObject* counter;  // text_anzahl
  host::Text* counter_text;
  SceneObject* speedometer;
  SceneObject* mission;   // mission1: the mission screen
  SceneObject* grids[5];  // grid, grid_w, grid_w1 .. grid_w3
  SceneObject* complete;
  SceneObject* game_over;
  SceneObject* backs[5];  // each map's part of the mission screen
  SceneObject* start_buttons[5];
  SceneObject* count_up_button;
  SceneObject* start_screen;  // shown while the start-up turn runs, and while a race loads
  SceneObject* map_panel;
  SceneObject* map_shade;
  SceneObject* map_toggle;
  SceneObject* reset;
  SceneObject* camera_view;
  SceneObject* buttons[5];  // steer left, steer right, accelerate, brake, hand brake
  std::vector<SceneObject*> map_buttons[5];  // per map: on the map panel and both panels
};

host::Text& Label(Engine& engine, const char* name, SceneObject* parent, const char* text = "") {
  SceneObject& o = engine.CreateObject(name, parent);
  auto& label = o.Add<host::Text>();
  label.text = text;
  return label;
}

SceneObject& Hidden(Engine& engine, const char* name, SceneObject* parent) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.SetActiveFlag(false);
  return o;
}

SceneObject& ButtonObject(Engine& engine, const std::string& name, SceneObject* parent) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.Add<host::Button>();
  return o;
}

// Each map's button on a panel: "Canvas/MapPanel/mountain" and the like.
void AddMapButtons(Engine& engine, Screens& s, SceneObject& panel) {
  for (int i = 0; i < kMapAreaCount; ++i)
    s.map_buttons[i].push_back(&ButtonObject(engine, kMapNames[i], &panel));
}

// The best time kept under key `which` of shared::kBestTimeKeys, on a mission's screen.
void AddBestTime(Engine& engine, SceneObject& part, const char* name, int which) {
  host::Text& label = Label(engine, name, &part);
  auto& best = label.object().Add<shared::BestTimeLabel>();
  best.key = shared::kBestTimeKeys[which];
  best.label = label;
}

Screens BuildScreens(Engine& engine) {
  Screens s{};
  SceneObject& canvas = engine.CreateObject("Canvas");
  s.canvas = &canvas;
  s.driving = &engine.CreateObject("DrivingScreen", &canvas);
  s.tacho = &engine.CreateObject("Tacho", &canvas);
  s.pause = &engine.CreateObject("PauseButton", &canvas);
  s.speedometer = &engine.CreateObject("Speedometer", &canvas);
  s.count_down = &Hidden(engine, "CountDown", &canvas);
  s.timer_text = &Label(engine, "TimerText", s.count_down);
  s.counter = &Hidden(engine, "Counter", &canvas);
  s.counter_text = &Label(engine, "CounterText", s.counter);
  s.mission = &Hidden(engine, "MissionScreen", &canvas);
  const char* grid_names[5] = {"Grid", "GridW", "GridW1", "GridW2", "GridW3"};
  for (int i = 0; i < 5; ++i) s.grids[i] = &engine.CreateObject(grid_names[i], s.mission);
  s.complete = &Hidden(engine, "Complete", s.mission);
  s.game_over = &Hidden(engine, "GameOver", s.mission);
  // Each map's start button sits on its part of the screen; the race arena's entry shows
  // grid_w2 rather than its `back`, so its buttons sit there.
  for (int i = 0; i < 5; ++i) {
    s.backs[i] = &Hidden(engine, (std::string("Back ") + kMapNames[i]).c_str(), s.mission);
    s.start_buttons[i] = &ButtonObject(engine, "Start", i == 4 ? s.grids[3] : s.backs[i]);
  }
  s.count_up_button = &ButtonObject(engine, "StartCountUp", s.grids[3]);
  // Each mission's best time on its part of the screen; the race arena shows both of its own.
  for (int i = 0; i < 4; ++i) AddBestTime(engine, *s.backs[i], "BestTime", i);
  AddBestTime(engine, *s.grids[3], "BestTime", 4);
  AddBestTime(engine, *s.grids[3], "BestTimeTrial", shared::kBestTimeTrial);
  auto& times = s.complete->Add<shared::RunTimePanel>();
  times.timeText = Label(engine, "RunTime", s.complete);
  times.newBestText = Label(engine, "NewBest", s.complete);
  s.camera = &engine.CreateObject("CameraEtc");

  // The driving buttons, the map toggle, the reset and the camera-view buttons.
  s.controls = &engine.CreateObject("Controls", s.driving);
  const char* button_names[5] = {"Steer left", "Steer right", "Accelerate", "Brake", "Handbrake"};
  for (int i = 0; i < 5; ++i) s.buttons[i] = &engine.CreateObject(button_names[i], s.controls);
  s.map_toggle = &ButtonObject(engine, "MapToggle", s.controls);
  s.reset = &ButtonObject(engine, "Reset", s.controls);
  s.camera_view = &ButtonObject(engine, "CameraView", s.controls);

  // The map panel, and the same map buttons on the completion and game-over panels: they lead
  // back to free driving.
  s.map_shade = &Hidden(engine, "MapShade", &canvas);
  s.map_panel = &Hidden(engine, "MapPanel", &canvas);
  s.map_panel->Add<enable_disable>();
  AddMapButtons(engine, s, *s.map_panel);
  AddMapButtons(engine, s, *s.complete);
  AddMapButtons(engine, s, *s.game_over);

  SceneObject& coins = engine.CreateObject("CoinCounter", &canvas);
  auto& counter = coins.Add<coin_gameobject>();
  counter.coinText = Label(engine, "Coins", &coins);
  counter.km_text = Label(engine, "Distance", &coins);

  auto& gauge = s.speedometer->Add<Speedometer>();
  gauge.arrow = engine.CreateObject("Needle", s.speedometer);
  gauge.kmh = Label(engine, "Kmh", s.speedometer, "0");

  s.start_screen = &engine.CreateObject("StartScreen", &canvas);
  Label(engine, "Title", s.start_screen, "Loading");
  return s;
}

// The driving buttons with what they show and sound; the engine sounds play at the camera.
void WireDrivingButtons(Engine& engine, const Screens& s, SceneObject& listener) {
  s.buttons[0]->Add<TouchButton>();
  s.buttons[1]->Add<TouchButton1>();
  auto& gas = s.buttons[2]->Add<TouchButton2>();
  SceneObject& sound = engine.CreateObject("EngineSound", &listener);
  host::Ref<host::AudioSource>* sources[] = {
      &gas.audioSource,  &gas.audioSource1, &gas.audioSource2, &gas.audioSource3,
      &gas.audioSource4, &gas.audioSource5, &gas.audioSource6};
  for (int i = 0; i < 7; ++i) {
    auto& source = sound.Add<host::AudioSource>();
    source.clip = {"engine " + std::to_string(i), 0};
    source.loop = true;
    source.Play();
    *sources[i] = source;
  }
  host::ObjectRef* bands[] = {&gas.ash1, &gas.ash2, &gas.ash3, &gas.ash4, &gas.ash5};
  SceneObject& exhaust = engine.CreateObject("Exhaust", s.buttons[2]);
  for (int i = 0; i < 5; ++i)
    *bands[i] = engine.CreateObject("ash" + std::to_string(i + 1), &exhaust);

  auto& brake = s.buttons[3]->Add<TouchButton3>();
  brake.GO1 = Hidden(engine, "Brake lamp left", s.buttons[3]);
  brake.GO2 = Hidden(engine, "Brake lamp right", s.buttons[3]);
  auto& hand = s.buttons[4]->Add<TouchButton4>();
  hand.GO = Hidden(engine, "Handbrake lamp", s.buttons[4]);
  hand.GO1 = Hidden(engine, "Handbrake skid", s.buttons[4]);
}

// ---------------------------------------------------------------------------------------------
// The missions.

struct Missions {
  SceneObject* markers[5];
  Course courses[5];
  Course count_up;
};

template <class M>
void WireCommon(M& m, const Screens& s, const Missions& w, int i, SceneObject& car) {
  m.mission1 = *s.mission;
  m.car1 = *s.driving;
  m.tacho = *s.tacho;
  m.pause_menue = *s.pause;
  m.camera_etc = *s.camera;
  m.cylinder1 = *w.courses[i].root;
  m.count_down = *s.count_down;
  m.back = *s.backs[i];
  m.grid = *s.grids[0];
  m.grid_w = *s.grids[1];
  m.grid_w1 = *s.grids[2];
  m.grid_w2 = *s.grids[3];
  m.Complete = *s.complete;
  m.speedometer = *s.speedometer;
  m.Game_over = *s.game_over;
  m.cylinder_invissble = *w.markers[0];
  m.cylinder_invissble1 = *w.markers[1];
  m.cylinder_invissble2 = *w.markers[2];
  m.cylinder_invissble3 = *w.markers[3];
  m.cylinder1_true = *w.courses[i].first_gate;
  m.text_anzahl = *s.counter;
  m.text_anzahl1 = *s.counter_text;
  m.text_timer = *s.timer_text;
  m.car_auto = car;
  s.start_buttons[i]->Get<host::Button>()->AddListener(m, &M::start_challaenge);
}

template <class M>
void AddCountdownMission(SceneObject& car, const Screens& s, const Missions& w, MapArea map) {
  const int i = static_cast<int>(map);
  M& m = car.Add<M>();
  WireCommon(m, s, w, i, car);
  // back1 .. back3: the other countdown maps' parts of the mission screen.
  host::ObjectRef* others[3] = {&m.back1, &m.back2, &m.back3};
  int k = 0;
  for (int j = 0; j < 4; ++j)
    if (j != i) *others[k++] = *s.backs[j];
  m.grid_w3 = *s.grids[4];
  m.cylinder_race_arena = *w.markers[4];
}

void AddMissions(SceneObject& car, const Screens& s, const Missions& w) {
  AddCountdownMission<start_mission>(car, s, w, MapArea::kWaterfront);
  AddCountdownMission<start_mission1>(car, s, w, MapArea::kMountain);
  AddCountdownMission<start_mission2>(car, s, w, MapArea::kCity);
  AddCountdownMission<start_mission4>(car, s, w, MapArea::kAirport);
  auto& arena = car.Add<start_mission3>();
  WireCommon(arena, s, w, 4, car);
  arena.cylinder2 = *w.count_up.root;
  arena.cylinder2_true = *w.count_up.first_gate;
  arena.cylinder_invissble4 = *w.markers[4];
  s.count_up_button->Get<host::Button>()->AddListener(arena, &start_mission3::start_challaenge1);
}

// Each car carries its own map-button worker; every map button calls all of them, so the car
// that is driven goes wherever the chosen car is.
void AddMapButtonWork(SceneObject& car, const Screens& s, const Missions& w) {
  auto& k = car.Add<car_koordinaten>();
  k.mission1 = *s.mission;
  k.car1 = *s.driving;
  k.tacho = *s.tacho;
  k.pause_menue = *s.pause;
  k.camera_etc = *s.camera;
  k.complete = *s.complete;
  k.game_over = *s.game_over;
  k.speedometer = *s.speedometer;
  k.cylinder_invissible = *w.markers[0];
  k.cylinder_invissible1 = *w.markers[1];
  k.cylinder_invissible2 = *w.markers[2];
  k.cylinder_invissible3 = *w.markers[3];
  k.cylinder_invissible4 = *w.markers[4];
  k.cylinder_race_arena = *w.markers[4];
  k.cylinder1 = *w.courses[0].root;
  k.cylinder2 = *w.courses[1].root;
  k.cylinder3 = *w.courses[2].root;
  k.cylinder4 = *w.courses[3].root;
  k.back = *s.backs[0];
  k.back1 = *s.backs[1];
  k.back2 = *s.backs[2];
  k.back3 = *s.backs[3];
  k.car_auto = car;
  void (car_koordinaten::*operations[5])() = {
      &car_koordinaten::waterfront_koordinaten, &car_koordinaten::mountain, &car_koordinaten::city,
      &car_koordinaten::airport, &car_koordinaten::race_arena};
  for (int i = 0; i < kMapAreaCount; ++i)
    for (SceneObject* button : s.map_buttons[i])
      button->Get<host::Button>()->AddListener(k, operations[i]);
}

// The marker stands on the ground beside the start; the car drives into it.
SceneObject& BuildMarker(Engine& engine, SceneObject& world, const char* name, Vec3 ground) {
  SceneObject& marker = engine.CreateObject(name, &world);
  marker.SetPosition(ground + Vec3{0, 3, 0});
  marker.Add<host::BoxCollider>().set_size({6, 6, 6});
  marker.Add<unvissible_this>();
  return marker;
}

Missions BuildMissions(Engine& engine, SceneObject& world, const WorldMap& map,
                       host::Text* counter) {
  Missions w{};
  const char* marker_names[5] = {start_mission::kMarkerName, start_mission1::kMarkerName,
                                 start_mission2::kMarkerName, start_mission4::kMarkerName,
                                 start_mission3::kMarkerName};
  for (int i = 0; i < kMapAreaCount; ++i)
    w.markers[i] = &BuildMarker(engine, world, marker_names[i], map.areas[i].marker);
  auto course = [&](int i) { return map.areas[i].course; };
  w.courses[0] = BuildCourse<challange_script>(engine, &world, "Course waterfront", course(0),
                                               kCourseGates[0], counter);
  w.courses[1] = BuildCourse<challange_script1>(engine, &world, "Course mountain", course(1),
                                                kCourseGates[1], counter);
  w.courses[2] = BuildCourse<challange_script2>(engine, &world, "Course city", course(2),
                                                kCourseGates[2], counter);
  w.courses[3] = BuildCourse<challange_script3>(engine, &world, "Course airport", course(3),
                                                kCourseGates[3], counter);
  w.courses[4] = BuildCourse<challange_script4>(engine, &world, "Course race arena", course(4),
                                                kCourseGates[4], counter);
  w.count_up = BuildCourse<challange_script5>(engine, &world, "Course race arena count-up",
                                              map.count_up, kCountUpCourseGates, nullptr);
  for (const Course* c :
       {&w.courses[0], &w.courses[1], &w.courses[2], &w.courses[3], &w.courses[4], &w.count_up})
    c->root->Add<cylinder_anzahl>();
  return w;
}

// ---------------------------------------------------------------------------------------------
// The land.

SceneObject& StaticBox(Engine& engine, const std::string& name, SceneObject& parent,
                       const Block& b) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.SetEulerAngles({b.pitch, b.heading, 0});
  o.SetPosition(b.base + o.up() * (b.size.y / 2));
  o.Add<host::BoxCollider>().set_size(b.size);
  return o;
}

void BuildLand(Engine& engine, SceneObject& world, const WorldMap& map) {
  SceneObject& ground = engine.CreateObject("Ground", &world);
  ground.SetPosition({map.ground.x0, 0, map.ground.z0});
  ground.Add<host::MeshCollider>().SetHeightField(map.ground.heights, map.ground.rows,
                                                  map.ground.columns, map.ground.spacing);
  SceneObject& buildings = engine.CreateObject("Buildings", &world);
  for (const Block& b : map.buildings) StaticBox(engine, b.name, buildings, b);
  SceneObject& ramps = engine.CreateObject("Ramps", &world);
  for (const Block& b : map.ramps) StaticBox(engine, b.name, ramps, b);
}

// The sea: a volume from below its bed to well above the quay, so a car that leaves the quay
// touches it at once.
void BuildWater(Engine& engine, SceneObject& world, const WorldMap& map,
                const std::vector<Car>& cars) {
  constexpr float kAboveSurface = 8;
  for (const WaterArea& sea : map.water) {
    SceneObject& water = engine.CreateObject(sea.name, &world);
    const float bottom = sea.bed - 4, top = sea.surface + kAboveSurface;
    water.SetPosition({(sea.x0 + sea.x1) / 2, (bottom + top) / 2, (sea.z0 + sea.z1) / 2});
    water.Add<host::BoxCollider>().set_size({sea.x1 - sea.x0, top - bottom, sea.z1 - sea.z0});
    // A splash where a car reaches the water: the water puts the car back on the quay at once,
    // so the splash waits where the car was last seen over the water and bursts when it goes.
    for (const Car& car : cars) {
      auto& splash = engine.CreateObject("Splash", &water).Add<host::ParticleEmitter>();
      splash.burst = 70;
      splash.velocity = {0, 6, 0};
      splash.spread = 3;
      splash.look = {{0.85f, 0.93f, 1, 0.8f}, {0.9f, 0.95f, 1, 0}, 0.35f, 1.4f, 1.3f, -9.8f, 0.4f,
                     false};
      splash.when = [sea, top, car = host::ObjectRef(*car.root), over = false,
                     last = Vec3{}](SceneObject& self) mutable {
        const SceneObject* c = car.get();
        if (c == nullptr || !c->activeInScene()) return over = false;
        const Vec3 p = c->position();
        const bool now = p.x > sea.x0 && p.x < sea.x1 && p.z > sea.z0 && p.z < sea.z1 &&
                         p.y < top + 3;
        // Put back, not driven off: it is far from where it was a frame ago.
        const bool gone = over && !now && host::Distance(p, last) > 20;
        if (now) self.SetPosition({p.x, sea.surface + 0.3f, p.z});
        over = now;
        last = p;
        return gone;
      };
    }
    // Two cars are called "Truck": one water script for each, the rest the same.
    for (int truck : {3, 4}) {
      auto& w = water.Add<water_collider>();
      w.car_gam = *cars[0].root;
      w.car_gam1 = *cars[1].root;
      w.car_gam2 = *cars[2].root;
      w.car_gam3 = *cars[static_cast<size_t>(truck)].root;
    }
  }
}

void BuildProps(Engine& engine, SceneObject& world, const WorldMap& map, const Screens& s) {
  SceneObject& props = engine.CreateObject("Props", &world);
  int crates = 0, cones = 0;
  for (const Prop& p : map.props) {
    switch (p.kind) {
      case PropKind::kCrate:
      case PropKind::kCone: {
        const bool crate = p.kind == PropKind::kCrate;
        SceneObject& o = engine.CreateObject(
            crate ? "Crate " + std::to_string(++crates) : "Cone " + std::to_string(++cones),
            &props);
        const Vec3 size = crate ? Vec3{1.2f, 1.2f, 1.2f} : Vec3{0.4f, 0.75f, 0.4f};
        o.SetPosition(p.position + Vec3{0, size.y / 2 + 0.05f, 0});
        o.SetEulerAngles({0, p.heading, 0});
        o.Add<host::RigidBody>().set_mass(crate ? 30.0f : 3.0f);
        o.Add<host::BoxCollider>().set_size(size);
        o.Add<enable_object>();
        break;
      }
      case PropKind::kTyreDisplay: {
        SceneObject& stand = engine.CreateObject("Tyre display", &props);
        stand.SetPosition(p.position + Vec3{0, 0.5f, 0});
        stand.Add<host::BoxCollider>().set_size({1.5f, 1, 1.5f});
        SceneObject& tyre = Child(engine, "Tyre", stand, {0, 1.5f, 0});
        tyre.SetLocalEulerAngles({0, 90, 0});
        tyre.Add<roation_reifen>();
        SceneObject& orbit = engine.CreateObject("Orbit camera", &props);
        orbit.SetPosition(p.position + Vec3{0, 3, -8});
        orbit.LookAt(tyre.position());
        orbit.Add<CameraScript>().RotateTarget = stand;
        break;
      }
      case PropKind::kPinnedSign: {
        SceneObject& sign = engine.CreateObject("Sign", &props);
        sign.SetPosition(p.position + Vec3{0, 2, 0});
        sign.SetEulerAngles({0, p.heading, 0});
        sign.Add<host::BoxCollider>().set_size({4, 4, 0.3f});
        sign.Add<testtest>();
        break;
      }
      case PropKind::kSoundRig: {
        SceneObject& rig = engine.CreateObject("Sound test", &props);
        rig.SetPosition(p.position + Vec3{0, 1, 0});
        auto& test = rig.Add<testsound>();
        host::Ref<host::AudioSource>* sources[] = {&test.audioSource, &test.audioSource1,
                                                   &test.audioSource2};
        const float pitches[] = {0.8f, 0.8f, 0.5f};
        const float volumes[] = {1, 0, 0};
        for (int i = 0; i < 3; ++i) {
          auto& source = rig.Add<host::AudioSource>();
          source.clip = {"engine test " + std::to_string(i), 0};
          source.loop = true;
          source.set_pitch(pitches[i]);
          source.set_volume(volumes[i]);
          source.Play();
          *sources[i] = source;
        }
        break;
      }
      case PropKind::kDragBarrier: {
        SceneObject& barrier = engine.CreateObject("Drag race barrier", &props);
        barrier.SetEulerAngles({0, p.heading, 0});
        barrier.SetPosition(p.position + Vec3{0, 0.6f, 0});
        barrier.Add<host::BoxCollider>().set_size({14, 1.2f, 0.6f});
        auto& d = barrier.Add<DestroyCubes>();
        d.objecten = barrier;
        d.canvas_objecten = *s.start_screen;
        d.canvas1_objecten = *s.controls;
        d.canvas2_objecten = *s.tacho;
        d.canvas3_objecten = *s.pause;
        d.canvas4_objecten = *s.speedometer;
        break;
      }
    }
  }
}

void BuildSpawnPoints(Engine& engine, SceneObject& parent, const WorldMap& map) {
  for (const Place& p : map.respawn_points) {
    SceneObject& o = engine.CreateObject(p.name, &parent);
    o.SetPosition(p.position);
    o.SetEulerAngles({0, p.heading, 0});
  }
}

}  // namespace

void BuildOpenWorld(Engine& engine) {
  const WorldMap& map = OpenWorldMap();
  Screens s = BuildScreens(engine);
  SceneObject& world = engine.CreateObject("World");
  DaylightScene(engine, {42, 130, 0}, 1100);
  BuildLand(engine, world, map);
  Missions missions = BuildMissions(engine, world, map, s.counter_text);

  // Templates live under an inactive root: copies of them are active where they are put.
  SceneObject& templates = Hidden(engine, "Templates", nullptr);

  std::vector<Car> cars;
  for (int i = 0; i < 5; ++i) {
    const CarShape& look = PlayerCarShapes()[static_cast<size_t>(i)];
    Car car =
        BuildCar(engine, kPlayerCarNames[i], kCars[i], look, WheelShape(engine, templates, look));
    AddMissions(*car.root, s, missions);
    AddMapButtonWork(*car.root, s, missions);
    // The car switcher turns the first car off and the chosen one on.
    car.root->SetActiveFlag(i == 0);
    cars.push_back(car);
  }
  BuildWater(engine, world, map, cars);
  BuildProps(engine, world, map, s);
  BuildWorldLook(engine, world, map);
  SceneObject& spawn_points = engine.CreateObject("SpawnPoints");
  BuildSpawnPoints(engine, spawn_points, map);

  // The chase camera with the car switcher and the speed meter; until the switcher's first
  // frame they point at the first car.
  SceneObject& camera = engine.CreateObject("Main Camera");
  camera.SetPosition(world::kWaterfront.position + Vec3{-8, 3, 0});
  camera.Add<PPB>();
  AddSceneCamera(camera, 60, 1100);
  auto& chase = camera.Add<DriftCamera>();
  SceneObject& rig = *cars[0].root->Find("CamRig");
  chase.lookAtTarget = *rig.Find("CamLookAtTarget");
  chase.positionTarget = *rig.Find("CamPosition");
  chase.sideView = *rig.Find("CamSidePosition");
  // Space is the keyboard cars' hand brake ("Jump"): the side view has a key of its own.
  chase.advancedOptions.switchViewKey = host::Key::kV;
  auto& switcher = camera.Add<CarSwitcher>();
  for (const Car& car : cars) switcher.vehicles.emplace_back(*car.root);
  switcher.spawnPoints = spawn_points;
  camera.Add<GraphOverlay>().vehicleBody = *cars[0].body;
  WireDrivingButtons(engine, s, camera);

  // The reset button lifts whichever car is out; every car's wheel drive straightens itself.
  for (const Car& car : cars) {
    auto& reset = s.reset->Add<LevelReset>();
    reset.car = *car.root;
    s.reset->Get<host::Button>()->AddListener(reset, &LevelReset::Reset);
  }
  auto& view = s.camera_view->Add<camera_position>();
  s.camera_view->Get<host::Button>()->AddListener(view, &camera_position::hallohallo);
  auto& map_toggle = s.map_toggle->Add<TouchButton5>();
  map_toggle.GO = *s.map_panel;
  map_toggle.GO1 = *s.map_shade;
  s.map_toggle->Get<host::Button>()->AddListener(map_toggle, &TouchButton5::booling);
  ButtonObject(engine, "Restart", s.map_panel)
      .Get<host::Button>()
      ->AddListener(map_toggle, &TouchButton5::booling1);

  // The start-up turn: an intro camera spins over the waterfront start while the start-up
  // screen is up, then the driving screen comes.
  SceneObject& intro = engine.CreateObject("Intro");
  intro.SetPosition(world::kWaterfront.position + Vec3{0, 2, 0});
  SceneObject& intro_camera = Child(engine, "Intro camera", intro, {0, 1.5f, -9});
  // Over the chase camera while it is out; the turn puts it away with the start-up screen.
  intro_camera.SetLocalEulerAngles({14, 0, 0});
  AddSceneCamera(intro_camera, 60, 1100);
  intro_camera.Get<host::Camera>()->depth = 1;
  auto& turn = intro.Add<start_nicht_haengen>();
  turn.objecten = intro_camera;
  turn.canvas_objecten = *s.start_screen;
  turn.canvas1_objecten = *s.controls;
  turn.canvas2_objecten = *s.tacho;
  turn.canvas3_objecten = *s.pause;
  turn.canvas4_objecten = *s.speedometer;
  for (SceneObject* o : {s.controls, s.tacho, s.pause, s.speedometer}) o->SetActiveFlag(false);

  // The best run's ghost, in the chosen car's shape; the missions find it at their start.
  const int chosen = std::clamp<int>(shared::CarSwitcher::car_richtig_anzahl, 0, 4);
  BuildGhostCar(engine, PlayerCarShapes()[static_cast<size_t>(chosen)], {});

  // The traffic's root follows the traffic switch; the pedestrians have a root of their own.
  SceneObject& traffic = engine.CreateObject("Traffic");
  traffic.Add<traffic_system_on_off>();
  traffic.Add<traffic_mode_system>();
  BuildTraffic(engine, traffic, &camera);

  BuildPlayFrontEnd(engine, {"Canvas",
                             "Canvas/PauseButton",
                             {"Canvas/DrivingScreen", "Canvas/Tacho", "Canvas/Speedometer"},
                             {"Canvas/DrivingScreen", "Canvas/Tacho", "Canvas/Speedometer",
                              "Canvas/MissionScreen"}});
  GiveSoundsTheirClips(engine);
  layout::LayOutOpenWorldScreens(engine);
}

}  // namespace content
