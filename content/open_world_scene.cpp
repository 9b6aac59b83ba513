/*
 * Builds the whole open world in one pass: interface objects, land and sea, mission markers, gate
 * courses and the player's cars. The pointers gathered in World are the wiring plan; each car then
 * gets its own five missions, whose references are filled from it. That is why screens, markers
 * and courses must exist before the first car is made. Arrays for the maps are indexed by
 * MapArea's value, in the order waterfront, mountain, city, airport, race arena. The ground,
 * roads, trees and courses agree because they start from the same start points and loop radii.
 */
#include "content/open_world_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/car_model.h"
#include "content/course_builder.h"
#include "content/layout/screens.h"
#include "content/look.h"
#include "host/render/camera.h"
#include "host/render/mesh_builder.h"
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
  // Indexed by MapArea, as are start_buttons below.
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

// Makes an object that starts inactive, for parts of the interface that appear later.
SceneObject& Hidden(Engine& engine, const char* name, SceneObject* parent) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.SetActiveFlag(false);
  return o;
}

// Creates the objects and their hierarchy; positions and sizes are left to the layout calls at the
// end of BuildOpenWorld.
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
    // Index 3 is grid_w2, since grids[0] is the plain grid and grids[1] is grid_w.
    s.start_buttons[i] = &engine.CreateObject("Start", i == 4 ? s.grids[3] : s.backs[i]);
    s.start_buttons[i]->Add<host::Button>();
  }
  s.count_up_button = &engine.CreateObject("StartCountUp", s.grids[3]);
  s.count_up_button->Add<host::Button>();
  // Made without a parent, so unlike the other screens it does not hang under the canvas.
  s.camera = &engine.CreateObject("CameraEtc");

  SceneObject& coins = engine.CreateObject("CoinCounter", &canvas);
  auto& counter = coins.Add<coin_gameobject>();
  counter.coinText = Label(engine, "Coins", &coins);
  counter.km_text = Label(engine, "Distance", &coins);
  return s;
}

// Where each map's mission starts, and so where its marker and course are.
host::Vec3 StartPoint(MapArea map) {
  // The class numbers do not follow the map order: the airport belongs to start_mission4 and the
  // race arena to start_mission3.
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
  // Reached just for a value outside the enum, and gives a default vector.
  return {};
}

// Each map's course: a loop of this radius from its start point (see BuildOpenWorld).
struct Loop {
  MapArea map;
  // The loop's centre lies this far along +z from the start point, so the start point is on the
  // loop itself.
  float radius;
};
// These radii must match the ones BuildOpenWorld passes to BuildMapCourse, or gates would stand
// away from their road and level ground. The race arena has two loops, which touch at their shared
// start point.
constexpr Loop kLoops[] = {{MapArea::kWaterfront, 400}, {MapArea::kMountain, 150},
                           {MapArea::kCity, 200},       {MapArea::kAirport, 150},
                           {MapArea::kRaceArena, 400},  {MapArea::kRaceArena, 250}};

// A glowing ring on the ground with a diamond floating over it: where a mission begins.
host::MeshPtr MarkerMesh() {
  // Built once and shared by the five markers. The diamond is a very coarse sphere stretched 1.6
  // times in height.
  static const host::MeshPtr mesh = [] {
    host::MeshBuilder b;
    b.Paint(host::Colour::Bytes(255, 214, 40));
    b.Place({0, 0.15f, 0});
    b.Ring(3.2f, 0.25f, 32, 4);
    b.Place({0, 3.2f, 0}, host::Quat::Identity(), {1, 1.6f, 1});
    b.Sphere(0.8f, 2, 4);
    return b.BuildShared();
  }();
  return mesh;
}

// The marker stands a little off the start point, so a car put at the start does not touch it.
SceneObject& BuildMarker(Engine& engine, SceneObject& world, const char* name, MapArea map) {
  SceneObject& marker = engine.CreateObject(name, &world);
  // The marker's box is 6 units deep and a car 4.5 long, so 30 units between their centres leaves
  // a gap of about 25.
  marker.SetPosition(StartPoint(map) + host::Vec3{0, 0, -30});
  marker.Add<host::BoxCollider>().size = {6, 6, 6};
  Show(marker, MarkerMesh(), GlowPaint(), true);
  return marker;
}

// --- the land ---------------------------------------------------------------------------------
// The ground is level at each map's height over its course and a margin round it, and rolls
// into hills and a few mountains between the maps; the sea fills what lies low.

constexpr float kSeaLevel = -14;
// Wider than a ground cell's diagonal (about 48 units) plus half the road, so the ground triangles
// under a road have their corners on level ground.
constexpr float kLevelMargin = 70;

// A disc of ground held at one height; hills start to grow outside its radius.
struct Level {
  float x, z, radius, height;
};

std::vector<Level> Levels() {
  std::vector<Level> out;
  for (const Loop& l : kLoops) {
    host::Vec3 s = StartPoint(l.map);
    // A 150-unit loop gives a disc of 220 units, covering the inside of the loop as well as the
    // margin beyond it.
    out.push_back({s.x, s.z + l.radius, l.radius + kLevelMargin, s.y});  // the loop's disc
    out.push_back({s.x, s.z, kLevelMargin + 30, s.y});                   // its start and marker
  }
  return out;
}

// Eases from 0 to 1 with no kink at either end: halfway gives 0.5, a quarter of the way about
// 0.16. The two edges must differ, since their difference is the divisor.
float Smooth(float edge0, float edge1, float v) {
  float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Blends the levels' heights by inverse squared distance, then adds hills that fade in with
// distance from the nearest disc. Needs at least one level, as an empty list would divide zero by
// zero.
float GroundHeight(const std::vector<Level>& levels, float x, float z) {
  float weight = 0, sum = 0, nearest = 1e9f;
  for (const Level& l : levels) {
    // Zero anywhere inside the disc, so a whole course counts as being at its own level.
    float d = std::max(0.0f, std::hypot(x - l.x, z - l.z) - l.radius);
    // The 100 avoids dividing by zero and limits a weight to 0.01. A disc 500 units away weighs
    // about 0.000004, so it hardly tilts ground inside another.
    float w = 1.0f / (d * d + 100.0f);
    weight += w;
    sum += w * l.height;
    nearest = std::min(nearest, d);
  }
  float hills = 14 * std::sin(x * 0.011f + 1.3f) * std::sin(z * 0.009f + 0.4f) +
                6 * std::sin(x * 0.031f + z * 0.024f) + 3 * std::sin(z * 0.06f - x * 0.05f);
  // Negative products are cut to zero before squaring; otherwise the square would turn them into
  // extra mountains. The square also narrows the peaks, which add at most 90.
  float mountains =
      90 * std::pow(std::max(0.0f, std::sin(x * 0.0031f + 0.6f) * std::cos(z * 0.0042f)), 2.0f);
  // Hills are absent inside a disc, at half strength 110 units out and full from 220.
  float away = Smooth(0, 220, nearest);
  // The 0.05 drops the ground just below the start height, which keeps it from flickering through
  // the thin road surface.
  return sum / weight - 0.05f + away * (hills + mountains);
}

host::Colour GroundColour(host::Vec3 at, float slope) {
  using host::Colour;
  // The first match wins, so a steep bank at the shore is still sand and a steep summit is still
  // rock.
  if (at.y < kSeaLevel + 1.5f) return Colour::Bytes(214, 198, 150);  // beach
  if (slope > 0.32f) return Colour::Bytes(120, 116, 110);            // rock
  if (at.y > 70) return Colour::Bytes(236, 240, 244);                // snow
  // Patches of lighter and darker grass, so level ground still shows its facets.
  float t = 0.5f + 0.25f * std::sin(at.x * 0.013f + at.z * 0.021f) +
            0.25f * std::sin(at.x * 0.17f - at.z * 0.11f);
  return Mix(Colour::Bytes(88, 148, 70), Colour::Bytes(122, 174, 86), t);
}

// A road along each course's loop, a little above the level ground.
void AddRoads(host::MeshBuilder& b) {
  for (const Loop& l : kLoops) {
    std::vector<host::Vec3> route = LoopRoute(StartPoint(l.map), l.radius, 96);
    b.Paint(host::Colour::Bytes(70, 72, 78));
    b.Ribbon(route, 16, 0.04f);
    b.Paint(host::Colour::Bytes(236, 236, 230));
    std::vector<host::Vec3> middle;
    for (size_t i = 0; i < route.size(); ++i) {
      middle.push_back(route[i]);
      // Clearing after each pair leaves a gap between pairs: points 0 to 1 get a dash, 1 to 2
      // none, 2 to 3 the next. The line lies slightly higher than the road so that the two
      // surfaces do not fight.
      if (middle.size() == 2) {
        b.Ribbon(middle, 0.35f, 0.06f);
        middle.clear();
      }
    }
  }
}

// Distance on the flat to the nearest road's centre line, from inside or outside its loop: the
// centre of a 150-unit loop is 150 from that road.
float DistanceToRoads(float x, float z) {
  float best = 1e9f;
  for (const Loop& l : kLoops) {
    host::Vec3 s = StartPoint(l.map);
    best = std::min(best, std::abs(std::hypot(x - s.x, z - (s.z + l.radius)) - l.radius));
  }
  return best;
}

// Trees scattered by a fixed sequence, off the roads and out of the sea.
void AddTrees(host::MeshBuilder& b, const std::vector<Level>& levels, float x0, float z0,
              float width, float depth) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 900; ++i) {
    float x = x0 + next() * width, z = z0 + next() * depth, size = 1.4f + 1.6f * next();
    // Drawn before the test below, so each try uses four numbers and a rejected place does not
    // shift the trees after it.
    float shade = next();
    float y = GroundHeight(levels, x, z);
    // Keeps trees between heights -12 and 60, and 18 units from a road's centre line. Rejected
    // tries are not repeated, so 900 is an upper limit.
    if (y < kSeaLevel + 2 || y > 60 || DistanceToRoads(x, z) < 18) continue;
    host::Vec3 scale{size, size, size};
    b.Paint(host::Colour::Bytes(104, 74, 48));
    b.Place({x, y - 0.2f, z}, host::Quat::Identity(), scale);
    b.Cone(0.3f, 0.22f, 1.6f, 5);
    b.Paint(Mix(host::Colour::Bytes(40, 104, 50), host::Colour::Bytes(70, 130, 60), shade));
    // The offset grows with the size just as the cones do, so the crown stays seated on its trunk.
    b.Place({x, y + 1.2f * size, z}, host::Quat::Identity(), scale);
    b.Cone(1.7f, 0, 2.8f, 6);
    b.Place({x, y + 2.7f * size, z}, host::Quat::Identity(), scale);
    b.Cone(1.2f, 0, 2.1f, 6);
  }
}

// `v` modulo `n`, never negative.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

// City blocks inside the city's loop: towers on a grid with rows of windows.
void AddCity(host::MeshBuilder& b) {
  host::Vec3 s = StartPoint(MapArea::kCity);
  // The 200 is the city loop's radius from kLoops; change both together.
  host::Vec3 centre{s.x, s.y, s.z + 200};
  const host::Colour walls[4] = {
      host::Colour::Bytes(196, 188, 176), host::Colour::Bytes(150, 160, 176),
      host::Colour::Bytes(210, 200, 160), host::Colour::Bytes(170, 130, 110)};
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) {
      float x = centre.x + 36.0f * static_cast<float>(i),
            z = centre.z + 36.0f * static_cast<float>(j);
      // Trims the 9 by 9 grid to a round district inside the road: block (3, 3) at about 153 units
      // stays, (4, 2) at 161 goes.
      if (std::hypot(x - centre.x, z - centre.z) > 160) continue;
      // The grid runs through negative numbers, where a plain remainder could be a negative index:
      // i = -4, j = -3 gives -67, which wraps to 1.
      int k = Wrap(i * 7 + j * 13, 4);
      // Heights step through 14, 23, 32, 41 and 50.
      float h = 14 + static_cast<float>(Wrap(i * 31 + j * 17, 5)) * 9;
      b.Paint(walls[k]);
      b.Place({x, s.y + h * 0.5f, z});
      b.Box({20, h, 20});
      b.Paint(host::Colour::Bytes(60, 80, 104));
      // Stops short of the roof: a 14-unit tower gets bands at 4 and 8, since 12 is not below 12.
      for (float y = 4; y < h - 2; y += 4) {
        b.Place({x, s.y + y, z});
        // Slightly wider than the tower, so the band stands 0.15 proud of each wall instead of
        // sharing its surface.
        b.Box({20.3f, 1.4f, 20.3f});  // a band of windows all round
      }
    }
}

void BuildLand(Engine& engine, SceneObject& world) {
  std::vector<Level> levels = Levels();
  const float x0 = -1900, z0 = -1100, width = 3400, depth = 3100;
  host::MeshBuilder b;
  // Uses the same height function and levels as the trees, so they stand on this ground. A cell is
  // about 34 units across.
  b.HeightField(
      {x0, z0}, {width, depth}, 100, 92,
      [&levels](float x, float z) { return GroundHeight(levels, x, z); }, GroundColour);
  AddRoads(b);
  AddTrees(b, levels, x0, z0, width, depth);
  AddCity(b);
  SceneObject& land = engine.CreateObject("Land", &world);
  Show(land, b.BuildShared(), LitPaint(), true);

  host::MeshBuilder sea;
  sea.Paint(host::Colour::Bytes(48, 110, 160));
  sea.Place({x0 + width * 0.5f, kSeaLevel, z0 + depth * 0.5f});
  // Reaches 1000 units past the land on each side, as far as the fog's end, so the sea's edge
  // stays out of sight from the land.
  sea.PlaneGrid({width + 2000, depth + 2000}, 8, 8);
  Show(engine.CreateObject("Sea", &world), sea.BuildShared(), LitPaint(), true);
}

template <class Gate>
Course BuildMapCourse(Engine& engine, SceneObject& world, const char* name, MapArea map, int gates,
                      host::Text* counter, float radius) {
  // The 48-point route shares its start and radius with the 96-point one the road follows.
  return BuildCourse<Gate>(engine, &world, name, LoopRoute(StartPoint(map), radius, 48), gates,
                           counter);
}

struct World {
  Screens screens;
  SceneObject* markers[5];
  Course courses[5];
  Course count_up;
};

// Fills the references that the five mission classes have in common. The race arena's marker is
// left to the callers because its field is named differently from class to class.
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
  // Runs once for each car, so a start button ends up with a listener for every car's copy of this
  // mission.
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
  // Wired apart from the others because this one class runs two courses, the second with its own
  // start button and gates.
  auto& arena = car.Add<start_mission3>();
  WireCommon(arena, w, MapArea::kRaceArena);
  arena.car_auto = car;
  arena.cylinder2 = *w.count_up.root;
  arena.cylinder2_true = *w.count_up.first_gate;
  arena.cylinder_invissble4 = *w.markers[4];
  w.screens.count_up_button->Get<host::Button>()->AddListener(arena,
                                                              &start_mission3::start_challaenge1);
}

SceneObject& BuildCar(Engine& engine, const char* name, const CarShape& shape) {
  SceneObject& car = engine.CreateObject(name);
  car.set_tag("Player");
  auto& body = car.Add<host::RigidBody>();
  body.mass = 1500;
  car.Add<host::BoxCollider>().size = {2, 1.5f, 4.5f};
  BuildCarModel(engine, car, shape);
  return car;
}

// Each car carries its own camera, so the chosen (active) car is the one on screen: from ahead
// and to the side, with the map's marker beyond it.
void AddCarCamera(Engine& engine, SceneObject& car) {
  SceneObject& eye = engine.CreateObject("CarCamera", &car);
  // Worked out from the car's position at this moment, so the car must be placed first, as
  // BuildOpenWorld does.
  eye.SetPosition(car.position() + host::Vec3{4.2f, 1.9f, 7.0f});
  AimAt(eye, car.position() + host::Vec3{-1.2f, 0.4f, -6.0f});
  // The far plane lies beyond the fog's end at 1000, so things are fully fogged before they are
  // cut off.
  AddSceneCamera(eye, 55, 1100);
}

}  // namespace

void BuildOpenWorld(Engine& engine) {
  World w{};
  w.screens = BuildScreens(engine);
  SceneObject& world = engine.CreateObject("World");
  DaylightScene(engine, {42, 130, 0}, 1000);
  BuildLand(engine, world);
  const char* marker_names[5] = {start_mission::kMarkerName, start_mission1::kMarkerName,
                                 start_mission2::kMarkerName, start_mission4::kMarkerName,
                                 start_mission3::kMarkerName};
  // The names above must stay in MapArea's order, since the index is cast straight to a map.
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
  // The count-up course has no counter text, hence the null.
  w.count_up =
      BuildMapCourse<challange_script5>(engine, world, "Course race arena count-up",
                                        MapArea::kRaceArena, kCountUpCourseGates, nullptr, 250);

  int chosen = CarSwitcher::car_richtig_anzahl;
  for (int i = 0; i < static_cast<int>(kPlayerCarNames.size()); ++i) {
    SceneObject& car =
        BuildCar(engine, kPlayerCarNames[i], PlayerCarShapes()[static_cast<size_t>(i)]);
    // The cars stand in a row 6 units apart, 40 units along +z from the waterfront's start point.
    car.SetPosition(start_mission::kStartPoint + host::Vec3{6.0f * static_cast<float>(i), 0, 40});
    AddCarCamera(engine, car);
    AddMissions(car, w);
    // Every car is fully built and wired, but just the chosen one starts active; an index outside
    // the list would leave none active.
    car.SetActiveFlag(i == chosen);
  }
  layout::LayOutDrivingScreen(engine);
  layout::LayOutMissionScreen(engine);
}

}  // namespace content
