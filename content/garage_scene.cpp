/*
 * Builds the garage as a tree of scene objects and wires its buttons to the scripts that answer
 * them. BuildShop makes the car models, price box and lock overlay and gives the shop and the
 * wallet references to them. BuildMenu then creates the panels, stores each in the menu's
 * UIElements and connects most buttons to the menu, while the arrows call the shop and the
 * free-mode buttons switch on hidden loaders. The slide paths are separate named objects, and
 * nothing here ties a panel to its path.
 */
#include "content/garage_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "content/garage_front_end.h"
#include "content/open_world_scene.h"
#include "content/scene_list.h"
#include "frontend/free_mode_loading.h"
#include "frontend/menu_manager.h"
#include "host/tween.h"
#include "host/ui.h"
#include "progress/car_select.h"
#include "progress/coin_manager_script.h"

namespace content {
namespace {

using host::Engine;
using host::SceneObject;
using host::Vec3;

// The menu's slide paths, in canvas units (1920 x 1080, origin at the centre). A panel that
// comes in ends on screen, one that goes ends off screen; each path eases in through a node
// just outside the screen edge it uses.
struct PathDef {
  const char* name;
  // In order of travel. Center_Trans, for one, runs from x 1200, which is 240 beyond the right
  // edge at 960, to x 0 at the centre; swapping the nodes would turn the entrance into an exit.
  std::vector<Vec3> nodes;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<PathDef>& Paths() {
  static const std::vector<PathDef> paths = {
      {"Center_Trans", {{1200, 0, 0}, {0, 0, 0}}},
      {"Center_Trans_R", {{1200, 0, 0}, {2400, 0, 0}}},
      {"BottomLeft_Trans", {{-600, -900, 0}, {-600, -350, 0}}},
      {"BottomLeft_Trans_R", {{-600, -900, 0}, {-600, -1200, 0}}},
      {"BottomRight_Trans", {{400, -700, 0}, {400, -450, 0}}},
      {"CustomTypes", {{1200, 100, 0}, {700, 100, 0}}},
      {"CustomTypes_R", {{1200, 100, 0}, {2400, 100, 0}}},
      {"TopLeft_Trans", {{-960, 540, 0}, {-1200, 800, 0}}},
      {"Arrow_Left", {{-1100, 0, 0}, {-860, 0, 0}}},
      {"Arrow_Right", {{1100, 0, 0}, {860, 0, 0}}},
  };
  return paths;
}

// Where the panels wait before the menu slides them.
constexpr Vec3 kOffRight{2400, 0, 0};
constexpr Vec3 kBelowLeft{-600, -1200, 0};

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

// T is deduced from both the target and the method pointer, and the two must agree. A method that
// the target's class inherits gives a pointer to the base class, so such a call does not compile
// as it stands.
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
  // The flag goes off before the script is attached, so that the script is not enabled until the
  // button activates the loader.
  loader.SetActiveFlag(false);
  loader.Add<Loading>();
  entry.Add<host::Button>().AddActivation(loader, true);
}

void BuildPaths(Engine& engine) {
  SceneObject& root = engine.CreateObject("Paths");
  for (const PathDef& def : Paths()) {
    auto& path = engine.CreateObject(def.name, &root).Add<host::TweenPath>();
    // The object and its TweenPath carry the same name; a rename in the table changes both
    // together.
    path.pathName = def.name;
    path.nodes = def.nodes;
  }
}

// The shop and the wallet, with the display models, price box and lock overlay they share.
car_select& BuildShop(Engine& engine, SceneObject& canvas) {
  SceneObject& showroom = engine.CreateObject("Showroom");
  auto& shop = engine.CreateObject("Shop").Add<car_select>();
  // Pointers to the shop's five separate fields let one loop fill them. The order must match
  // kPlayerCarNames: at i = 2 the model named kPlayerCarNames[2] goes into shop.car2.
  host::ObjectRef* models[5] = {&shop.car, &shop.car1, &shop.car2, &shop.car3, &shop.car4};
  for (int i = 0; i < 5; ++i) {
    SceneObject& model = engine.CreateObject(kPlayerCarNames[i], &showroom);
    model.SetActiveFlag(i == 0);  // the starter car stands there until the player browses
    *models[i] = model;
  }

  auto& wallet = engine.CreateObject("CoinManager").Add<Coin_manager_script>();
  wallet.coinText = Label(engine, "CoinText", canvas, "");

  SceneObject& price_box = engine.CreateObject("PriceBox", &canvas);
  // CostText is a child of this box, so showing or hiding the box takes the price with it.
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
  // Both wallet fields refer to the same object, the one the shop holds too, so a change to its
  // active flag through one of them shows through all three.
  wallet.unlock1 = unlock;
  wallet.buy_it_button = unlock;
  return shop;
}

void BuildMenu(Engine& engine, SceneObject& canvas, car_select& shop) {
  auto& menu = engine.CreateObject("MenuManager").Add<MenuManager>();
  MenuManager::UIElements& ui = menu.uie;

  SceneObject& back = Panel(engine, "Back", canvas, {-860, 480, 0});
  ButtonOn(back, menu, &MenuManager::BackButton);
  ui.back = back;

  // The canvas's lower edge is at y -540, so the bar waits 260 units below it. It has the same x,
  // 400, as the BottomRight_Trans path, which ends at y -450.
  SceneObject& bottom = Panel(engine, "BottomBar", canvas, {400, -800, 0});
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

  // The arrows wait 240 units outside the side edges at x 960 and -960, beyond the first nodes of
  // their paths at 1100 and -1100.
  SceneObject& right = Panel(engine, "ArrowRight", canvas, {1200, 0, 0});
  ButtonOn(right, shop, &car_select::right);
  ui.arrowRight = right;
  SceneObject& left = Panel(engine, "ArrowLeft", canvas, {-1200, 0, 0});
  ButtonOn(left, shop, &car_select::left);
  ui.arrowLeft = left;

  // This position is the last node of the CustomTypes path, unlike the three part panels below,
  // which start at the off-screen end of BottomLeft_Trans_R.
  SceneObject& types = Panel(engine, "CustomTypes", canvas, {700, 100, 0});
  AddButton(engine, "TireButton", types, menu, &MenuManager::TirePanelButton);
  AddButton(engine, "PaintButton", types, menu, &MenuManager::PaintPanelButton);
  AddButton(engine, "SuspensionButton", types, menu, &MenuManager::SusPanelButton);
  ui.customTypes = types;
  ui.tirePanel = Panel(engine, "TirePanel", canvas, kBelowLeft);
  ui.paintPanel = Panel(engine, "PaintPanel", canvas, kBelowLeft);
  ui.susPanel = Panel(engine, "SuspensionPanel", canvas, kBelowLeft);

  ui.options = Panel(engine, "OptionsPanel", canvas, kOffRight);
  SceneObject& levels = Panel(engine, "LevelSelectPanel", canvas, kOffRight);
  // Both level buttons share LevelLoad and differ in the string they pass. The string is handed
  // over exactly as spelled here, so a change to it changes what the menu is asked to load.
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

// The order matters: the canvas must exist before the shop, the menu and the front end hang their
// parts on it, and the shop must exist before the menu can connect the arrows to it.
void BuildGarage(Engine& engine) {
  BuildMenuBackground(engine);
  BuildPaths(engine);
  SceneObject& canvas = engine.CreateObject("Canvas");
  car_select& shop = BuildShop(engine, canvas);
  BuildMenu(engine, canvas, shop);
  BuildGarageFrontEnd(engine, canvas);
}

}  // namespace content
