#include "content/scenes/garage_scene.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/models/look.h"
#include "content/scenes/garage_front_end.h"
#include "content/sounds/scene_sounds.h"
#include "frontend/free_mode_loading.h"
#include "frontend/menu_manager.h"
#include "host/render/light.h"
#include "host/render/mesh_builder.h"
#include "host/render/renderer.h"
#include "host/tween.h"
#include "host/ui.h"
#include "progress/car_select.h"
#include "progress/coin_manager_script.h"

namespace content {
namespace {

using host::Engine;
using host::SceneObject;
using host::Vec3;

// The menu's slide paths, in canvas units (1920 x 1080 on a 16:9 screen). Each panel's position
// counts from the screen edge it is pinned to (content/layout/garage_screen.cpp): the arrows
// from the left and right edges, the bottom bar from the bottom, the back button from the top
// left, the customization panels from the bottom left, and the big panels from the centre. So
// a panel ends in the same place on a wide phone and on a tablet. A panel that comes in ends on
// screen, one that goes ends off screen; each path eases in through a node just outside the
// screen edge it uses.
struct PathDef {
  const char* name;
  std::vector<Vec3> nodes;
};

const std::vector<PathDef>& Paths() {
  static const std::vector<PathDef> paths = {
      {"Center_Trans", {{1200, 0, 0}, {0, 0, 0}}},
      {"Center_Trans_R", {{1200, 0, 0}, {2400, 0, 0}}},
      {"BottomLeft_Trans", {{40, -400, 0}, {40, 220, 0}}},
      {"BottomLeft_Trans_R", {{40, -400, 0}, {40, -700, 0}}},
      {"BottomRight_Trans", {{0, -260, 0}, {0, 40, 0}}},
      {"CustomTypes", {{400, 0, 0}, {-200, 0, 0}}},
      {"CustomTypes_R", {{400, 0, 0}, {1400, 0, 0}}},
      {"TopLeft_Trans", {{-40, 40, 0}, {-300, 300, 0}}},
      {"Arrow_Left", {{-200, 0, 0}, {40, 0, 0}}},
      {"Arrow_Right", {{200, 0, 0}, {-40, 0, 0}}},
  };
  return paths;
}

// The showroom: a tiled floor, two walls with light panels, shelves of tyres, and the turntable
// the shown car stands on, all static.
constexpr float kTurntableTop = 0.22f;

host::MeshPtr RoomMesh() {
  using host::Colour;
  host::MeshBuilder b;
  b.PlaneGrid({30, 30}, 15, 15, [](float x, float z) {
    bool dark = (static_cast<int>(std::floor(x / 2)) + static_cast<int>(std::floor(z / 2))) % 2;
    return dark ? Colour::Bytes(92, 96, 104) : Colour::Bytes(124, 128, 136);
  });
  b.Paint(Colour::Bytes(188, 192, 200));
  b.Place({0, 4, -9});
  b.Box({30, 8, 0.3f});  // back wall
  b.Place({-9, 4, 0});
  b.Box({0.3f, 8, 30});  // left wall
  b.Paint(Colour::Bytes(60, 64, 74));
  b.Place({0, 0.5f, -8.8f});
  b.Box({30, 1, 0.2f});  // skirting
  b.Place({-8.8f, 0.5f, 0});
  b.Box({0.2f, 1, 30});
  b.Paint(Colour::Bytes(214, 60, 44));
  b.Place({0, 3.2f, -8.8f});
  b.Box({30, 0.3f, 0.12f});  // a red band round the room
  b.Place({-8.8f, 3.2f, 0});
  b.Box({0.12f, 0.3f, 30});
  // Tyre stacks along the left wall.
  for (int stack = 0; stack < 3; ++stack)
    for (int k = 0; k < 4; ++k) {
      b.Paint(Colour::Bytes(36, 36, 40));
      b.Place(
          {-7.8f, 0.16f + 0.32f * static_cast<float>(k), -5.0f + 2.2f * static_cast<float>(stack)});
      b.Cylinder(0.55f, 0.3f, 14);
    }
  // A tool bench at the back.
  b.Paint(Colour::Bytes(170, 40, 40));
  b.Place({4.5f, 0.55f, -8.2f});
  b.Box({3.6f, 1.1f, 0.9f});
  b.Paint(Colour::Bytes(70, 70, 76));
  b.Place({4.5f, 1.14f, -8.2f});
  b.Box({3.8f, 0.08f, 1.0f});
  // The turntable and its rim.
  b.Paint(Colour::Bytes(54, 56, 62));
  b.Place({0, kTurntableTop * 0.5f, 0});
  b.Cylinder(3.4f, kTurntableTop, 40);
  return b.BuildShared();
}

host::MeshPtr RoomLampsMesh() {
  host::MeshBuilder b;
  b.Paint(host::Colour::Bytes(255, 250, 236));
  for (float x : {-4.0f, 0.0f, 4.0f}) {
    b.Place({x, 5.6f, -8.82f});
    b.Box({2.6f, 0.5f, 0.08f});
  }
  for (float z : {-4.0f, 0.0f, 4.0f}) {
    b.Place({-8.82f, 5.6f, z});
    b.Box({0.08f, 0.5f, 2.6f});
  }
  b.Paint(host::Colour::Bytes(80, 220, 255));
  b.Place({0, kTurntableTop, 0});
  b.Ring(3.4f, 0.05f, 48, 4);
  return b.BuildShared();
}

void BuildRoom(Engine& engine) {
  SceneObject& room = engine.CreateObject("Room");
  Show(room, RoomMesh(), LitPaint(), true);
  Show(engine.CreateObject("Lamps", &room), RoomLampsMesh(), GlowPaint(), true);
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.settings = host::RenderSettings{};
  renderer.settings.ambientMode = host::AmbientMode::kGradient;
  renderer.settings.ambientSky = host::Colour::Bytes(120, 124, 134);
  renderer.settings.ambientEquator = host::Colour::Bytes(96, 98, 106);
  renderer.settings.ambientGround = host::Colour::Bytes(70, 70, 76);
  renderer.settings.fog = false;
  SceneObject& key = engine.CreateObject("KeyLight", &room);
  key.SetEulerAngles({50, 150, 0});
  auto& sun = key.Add<host::Light>();
  sun.intensity = 0.75f;
  // Lamps over the turntable.
  for (Vec3 at : {Vec3{2.5f, 4.5f, 2.5f}, Vec3{-2.5f, 4.5f, -1.5f}}) {
    SceneObject& lamp = engine.CreateObject("Lamp", &room);
    lamp.SetPosition(at);
    auto& light = lamp.Add<host::Light>();
    light.kind = host::LightKind::kPoint;
    light.range = 9;
    light.intensity = 0.5f;
    light.colour = host::Colour::Bytes(255, 236, 210);
  }
  SceneObject& eye = engine.CreateObject("GarageCamera");
  eye.SetPosition({5.4f, 2.1f, 6.6f});
  AimAt(eye, {0, 0.8f, 0});
  AddSceneCamera(eye, 45, 100);
  eye.Get<host::Camera>()->clearMode = host::ClearMode::kColour;
  eye.Get<host::Camera>()->clearColour = host::Colour::Bytes(30, 32, 38);
}

// Where the panels wait before the menu slides them.
constexpr Vec3 kOffRight{2400, 0, 0};
constexpr Vec3 kBelowLeft{40, -700, 0};

SceneObject& Panel(Engine& engine, const char* name, SceneObject& parent, Vec3 at) {
  SceneObject& panel = engine.CreateObject(name, &parent);
  panel.SetPosition(at);
  return panel;
}

host::Text& Label(Engine& engine, const char* name, SceneObject& parent, const char* text) {
  auto& label = engine.CreateObject(name, &parent).Add<host::Text>();
  label.text = text;
  return label;
}

template <class T>
host::Button& ButtonOn(SceneObject& object, T& target, void (T::*operation)()) {
  auto& button = object.Add<host::Button>();
  button.AddListener(target, operation);
  return button;
}

template <class T>
host::Button& AddButton(Engine& engine, const char* name, SceneObject& parent, T& target,
                        void (T::*operation)()) {
  return ButtonOn(engine.CreateObject(name, &parent), target, operation);
}

template <class Loading>
void AddFreeModeEntry(Engine& engine, const char* name, SceneObject& parent) {
  SceneObject& entry = engine.CreateObject(name, &parent);
  SceneObject& loader = engine.CreateObject("Loading", &entry);
  loader.SetActiveFlag(false);
  loader.Add<Loading>();
  entry.Add<host::Button>().AddActivation(loader, true);
}

void BuildPaths(Engine& engine) {
  SceneObject& root = engine.CreateObject("Paths");
  for (const PathDef& def : Paths()) {
    auto& path = engine.CreateObject(def.name, &root).Add<host::TweenPath>();
    path.pathName = def.name;
    path.nodes = def.nodes;
  }
}

// The shop and the wallet, with the display models, price box and lock overlay they share.
car_select& BuildShop(Engine& engine, SceneObject& canvas) {
  SceneObject& showroom = engine.CreateObject("Showroom");
  showroom.SetPosition({0, kTurntableTop, 0});
  auto& shop = engine.CreateObject("Shop").Add<car_select>();
  host::ObjectRef* models[5] = {&shop.car, &shop.car1, &shop.car2, &shop.car3, &shop.car4};
  for (int i = 0; i < 5; ++i) {
    SceneObject& model = engine.CreateObject(kPlayerCarNames[i], &showroom);
    BuildCarModel(engine, model, PlayerCarShapes()[static_cast<size_t>(i)]);
    model.SetActiveFlag(i == 0);  // the starter car stands there until the player browses
    *models[i] = model;
  }

  auto& wallet = engine.CreateObject("CoinManager").Add<Coin_manager_script>();
  wallet.coinText = Label(engine, "CoinText", canvas, "");

  SceneObject& price_box = engine.CreateObject("PriceBox", &canvas);
  price_box.SetActiveFlag(false);
  shop.price_box = price_box;
  shop.costText1 = Label(engine, "CostText", price_box, "");

  // The lock overlay is itself the buy button: the purchase hides it, and the shop shows it
  // again for the next locked car.
  SceneObject& unlock = engine.CreateObject("Unlock", &canvas);
  unlock.SetActiveFlag(false);
  Label(engine, "BuyLabel", unlock, "Buy");
  ButtonOn(unlock, wallet, &Coin_manager_script::coin_manager);
  shop.unlock = unlock;
  wallet.unlock1 = unlock;
  wallet.buy_it_button = unlock;
  return shop;
}

void BuildMenu(Engine& engine, SceneObject& canvas, car_select& shop) {
  auto& menu = engine.CreateObject("MenuManager").Add<MenuManager>();
  MenuManager::UIElements& ui = menu.uie;

  SceneObject& back = Panel(engine, "Back", canvas, {50, -40, 0});
  ButtonOn(back, menu, &MenuManager::BackButton);
  ui.back = back;

  SceneObject& bottom = Panel(engine, "BottomBar", canvas, {0, -300, 0});
  AddButton(engine, "DriveButton", bottom, menu, &MenuManager::CustomizeButton);
  AddButton(engine, "TrafficButton", bottom, menu, &MenuManager::Options);
  AddButton(engine, "RaceButton", bottom, menu, &MenuManager::LevelSelect);
  AddButton(engine, "SingleplayerButton", bottom, menu, &MenuManager::Singleplayer);
  AddButton(engine, "MultiplayerButton", bottom, menu, &MenuManager::Multiplayer);
  // The two free modes: each button shows a hidden loader, whose script shows an interstitial
  // and loads its scene when it is first enabled.
  AddFreeModeEntry<free_mode_loading>(engine, "FreeModeButton", bottom);
  AddFreeModeEntry<free_mode_loading1>(engine, "FreeMode1Button", bottom);
  ui.bottomBar = bottom;

  SceneObject& right = Panel(engine, "ArrowRight", canvas, {300, 0, 0});
  ButtonOn(right, shop, &car_select::right);
  ui.arrowRight = right;
  SceneObject& left = Panel(engine, "ArrowLeft", canvas, {-300, 0, 0});
  ButtonOn(left, shop, &car_select::left);
  ui.arrowLeft = left;

  SceneObject& types = Panel(engine, "CustomTypes", canvas, {-200, 0, 0});
  AddButton(engine, "TireButton", types, menu, &MenuManager::TirePanelButton);
  AddButton(engine, "PaintButton", types, menu, &MenuManager::PaintPanelButton);
  AddButton(engine, "SuspensionButton", types, menu, &MenuManager::SusPanelButton);
  ui.customTypes = types;
  ui.tirePanel = Panel(engine, "TirePanel", canvas, kBelowLeft);
  ui.paintPanel = Panel(engine, "PaintPanel", canvas, kBelowLeft);
  ui.susPanel = Panel(engine, "SuspensionPanel", canvas, kBelowLeft);

  ui.options = Panel(engine, "OptionsPanel", canvas, kOffRight);
  SceneObject& levels = Panel(engine, "LevelSelectPanel", canvas, kOffRight);
  engine.CreateObject("StaduimButton", &levels)
      .Add<host::Button>()
      .AddListener(menu, &MenuManager::LevelLoad, "staduim");
  engine.CreateObject("CityButton", &levels)
      .Add<host::Button>()
      .AddListener(menu, &MenuManager::LevelLoad, "city");
  ui.levelSelect = levels;
  ui.networkSingle = Panel(engine, "NetworkSinglePanel", canvas, kOffRight);
  ui.network = Panel(engine, "NetworkPanel", canvas, kOffRight);
  ui.modes = Panel(engine, "ModesPanel", canvas, kOffRight);
  ui.mode = Panel(engine, "ModePanel", canvas, kOffRight);
}

}  // namespace

void BuildGarage(Engine& engine) {
  BuildMenuBackground(engine);
  BuildRoom(engine);
  BuildPaths(engine);
  SceneObject& canvas = engine.CreateObject("Canvas");
  car_select& shop = BuildShop(engine, canvas);
  BuildMenu(engine, canvas, shop);
  BuildGarageFrontEnd(engine, canvas);
  GiveSoundsTheirClips(engine);
  layout::LayOutGarageScreen(engine);
}

}  // namespace content
