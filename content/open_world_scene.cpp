#include "content/open_world_scene.h"

#include <vector>

#include "content/course_builder.h"
#include "content/front_end.h"
#include "host/ui.h"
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
#include "vehicle/car_switcher.h"

namespace content {
namespace {

using host::Engine;
using host::SceneObject;

// The interface objects every mission shows and hides.
struct Screens {
  SceneObject* driving;  // car1
  SceneObject* tacho;
  SceneObject* pause;   // pause_menue
  SceneObject* camera;  // camera_etc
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

Screens BuildScreens(Engine& engine) {
  static const char* kMapNames[5] = {"waterfront", "mountain", "city", "airport", "race arena"};
  Screens s{};
  SceneObject& canvas = engine.CreateObject("Canvas");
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
    s.start_buttons[i] = &engine.CreateObject("Start", i == 4 ? s.grids[3] : s.backs[i]);
    s.start_buttons[i]->Add<host::Button>();
  }
  s.count_up_button = &engine.CreateObject("StartCountUp", s.grids[3]);
  s.count_up_button->Add<host::Button>();
  s.camera = &engine.CreateObject("CameraEtc");

  SceneObject& coins = engine.CreateObject("CoinCounter", &canvas);
  auto& counter = coins.Add<coin_gameobject>();
  counter.coinText = Label(engine, "Coins", &coins);
  counter.km_text = Label(engine, "Distance", &coins);
  return s;
}

// Where each map's mission starts, and so where its marker and course are.
host::Vec3 StartPoint(MapArea map) {
  switch (map) {
    case MapArea::kWaterfront:
      return start_mission::kStartPoint;
    case MapArea::kMountain:
      return start_mission1::kStartPoint;
    case MapArea::kCity:
      return start_mission2::kStartPoint;
    case MapArea::kAirport:
      return start_mission4::kStartPoint;
    case MapArea::kRaceArena:
      return start_mission3::kStartPoint;
  }
  return {};
}

// The marker stands a little off the start point, so a car put at the start does not touch it.
SceneObject& BuildMarker(Engine& engine, SceneObject& world, const char* name, MapArea map) {
  SceneObject& marker = engine.CreateObject(name, &world);
  marker.SetPosition(StartPoint(map) + host::Vec3{0, 0, -30});
  marker.Add<host::BoxCollider>().size = {6, 6, 6};
  return marker;
}

template <class Gate>
Course BuildMapCourse(Engine& engine, SceneObject& world, const char* name, MapArea map, int gates,
                      host::Text* counter, float radius) {
  return BuildCourse<Gate>(engine, &world, name, LoopRoute(StartPoint(map), radius, 48), gates,
                           counter);
}

struct World {
  Screens screens;
  SceneObject* markers[5];
  Course courses[5];
  Course count_up;
};

template <class M>
void WireCommon(M& m, const World& w, MapArea map) {
  const Screens& s = w.screens;
  int i = static_cast<int>(map);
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
  s.start_buttons[i]->Get<host::Button>()->AddListener(m, &M::start_challaenge);
}

template <class M>
void AddCountdownMission(SceneObject& car, const World& w, MapArea map) {
  M& m = car.Add<M>();
  WireCommon(m, w, map);
  m.car_auto = car;
  // back1 .. back3: the other countdown maps' parts of the mission screen.
  host::ObjectRef* others[3] = {&m.back1, &m.back2, &m.back3};
  int k = 0;
  for (int i = 0; i < 4; ++i)
    if (i != static_cast<int>(map)) *others[k++] = *w.screens.backs[i];
  m.grid_w3 = *w.screens.grids[4];
  m.cylinder_race_arena = *w.markers[4];
}

void AddMissions(SceneObject& car, const World& w) {
  AddCountdownMission<start_mission>(car, w, MapArea::kWaterfront);
  AddCountdownMission<start_mission1>(car, w, MapArea::kMountain);
  AddCountdownMission<start_mission2>(car, w, MapArea::kCity);
  AddCountdownMission<start_mission4>(car, w, MapArea::kAirport);
  auto& arena = car.Add<start_mission3>();
  WireCommon(arena, w, MapArea::kRaceArena);
  arena.car_auto = car;
  arena.cylinder2 = *w.count_up.root;
  arena.cylinder2_true = *w.count_up.first_gate;
  arena.cylinder_invissble4 = *w.markers[4];
  w.screens.count_up_button->Get<host::Button>()->AddListener(arena,
                                                              &start_mission3::start_challaenge1);
}

SceneObject& BuildCar(Engine& engine, const char* name) {
  SceneObject& car = engine.CreateObject(name);
  car.set_tag("Player");
  auto& body = car.Add<host::RigidBody>();
  body.mass = 1500;
  car.Add<host::BoxCollider>().size = {2, 1.5f, 4.5f};
  return car;
}

}  // namespace

void BuildOpenWorld(Engine& engine) {
  World w{};
  w.screens = BuildScreens(engine);
  SceneObject& world = engine.CreateObject("World");
  const char* marker_names[5] = {start_mission::kMarkerName, start_mission1::kMarkerName,
                                 start_mission2::kMarkerName, start_mission4::kMarkerName,
                                 start_mission3::kMarkerName};
  for (int i = 0; i < 5; ++i)
    w.markers[i] = &BuildMarker(engine, world, marker_names[i], static_cast<MapArea>(i));

  host::Text* counter = w.screens.counter_text;
  w.courses[0] = BuildMapCourse<challange_script>(
      engine, world, "Course waterfront", MapArea::kWaterfront, kCourseGates[0], counter, 400);
  w.courses[1] = BuildMapCourse<challange_script1>(
      engine, world, "Course mountain", MapArea::kMountain, kCourseGates[1], counter, 150);
  w.courses[2] = BuildMapCourse<challange_script2>(engine, world, "Course city", MapArea::kCity,
                                                   kCourseGates[2], counter, 200);
  w.courses[3] = BuildMapCourse<challange_script3>(
      engine, world, "Course airport", MapArea::kAirport, kCourseGates[3], counter, 150);
  w.courses[4] = BuildMapCourse<challange_script4>(
      engine, world, "Course race arena", MapArea::kRaceArena, kCourseGates[4], counter, 400);
  w.count_up =
      BuildMapCourse<challange_script5>(engine, world, "Course race arena count-up",
                                        MapArea::kRaceArena, kCountUpCourseGates, nullptr, 250);

  int chosen = CarSwitcher::car_richtig_anzahl;
  for (int i = 0; i < static_cast<int>(kPlayerCarNames.size()); ++i) {
    SceneObject& car = BuildCar(engine, kPlayerCarNames[i]);
    car.SetPosition(start_mission::kStartPoint + host::Vec3{6.0f * static_cast<float>(i), 0, 40});
    AddMissions(car, w);
    car.SetActiveFlag(i == chosen);
  }
  BuildPlayFrontEnd(engine, {"Canvas",
                             "Canvas/PauseButton",
                             {"Canvas/DrivingScreen", "Canvas/Tacho", "Canvas/Speedometer"},
                             {"Canvas/DrivingScreen", "Canvas/Tacho", "Canvas/Speedometer",
                              "Canvas/MissionScreen"}});
}

}  // namespace content
