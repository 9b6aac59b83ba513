#include "frontend/menu_manager.h"

#include "host/tween.h"
#include "progress/car_select.h"
#include "traffic/traffic_mode_system.h"
#include "traffic/traffic_system_on_off.h"
#include "world/destroy_cubes.h"

namespace {

constexpr int kOpenWorldScene = 4;
constexpr int kRaceScene = 1;
constexpr float kSlideSeconds = 0.1f;
constexpr float kInitDelaySeconds = 0.5f;

}  // namespace

void MenuManager::start() { StartRoutine(Init()); }

host::Routine MenuManager::Init() {
  co_await host::WaitSeconds{kInitDelaySeconds};
  Slide(uie.bottomBar, "BottomRight_Trans");
  Slide(uie.arrowLeft, "Arrow_Left");
  Slide(uie.arrowRight, "Arrow_Right");
  currentMenu = Menus::MainMenu;
}

void MenuManager::Slide(host::ObjectRef& panel, const char* path) {
  host::Tweener& tweens = engine().Get<host::Tweener>();
  const std::vector<host::Vec3>& nodes = tweens.GetPath(path);
  tweens.MoveTo(*panel,
                {{"path", nodes}, {"easetype", std::string("linear")}, {"time", kSlideSeconds}});
}

void MenuManager::BackButton() {
  switch (currentMenu) {
    case Menus::MainMenu:
      break;
    case Menus::CustomizeSelection:
      Slide(uie.arrowLeft, "Arrow_Left");
      Slide(uie.arrowRight, "Arrow_Right");
      Slide(uie.bottomBar, "BottomRight_Trans");
      Slide(uie.customTypes, "CustomTypes_R");
      currentMenu = Menus::MainMenu;
      break;
    case Menus::TireCustom:
      Slide(uie.tirePanel, "BottomLeft_Trans_R");
      Slide(uie.customTypes, "CustomTypes");
      currentMenu = Menus::CustomizeSelection;
      break;
    case Menus::PaintCustom:
      Slide(uie.paintPanel, "BottomLeft_Trans_R");
      Slide(uie.customTypes, "CustomTypes");
      currentMenu = Menus::CustomizeSelection;
      break;
    case Menus::SusCustom:
      Slide(uie.susPanel, "BottomLeft_Trans_R");
      Slide(uie.customTypes, "CustomTypes");
      currentMenu = Menus::CustomizeSelection;
      break;
    case Menus::Options:
      Slide(uie.arrowLeft, "Arrow_Left");
      Slide(uie.arrowRight, "Arrow_Right");
      Slide(uie.bottomBar, "BottomRight_Trans");
      Slide(uie.options, "Center_Trans_R");
      currentMenu = Menus::MainMenu;
      break;
    case Menus::LevelSelect:
      Slide(uie.back, "TopLeft_Trans");
      Slide(uie.arrowLeft, "Arrow_Left");
      Slide(uie.arrowRight, "Arrow_Right");
      Slide(uie.bottomBar, "BottomRight_Trans");
      Slide(uie.levelSelect, "Center_Trans_R");
      currentMenu = Menus::MainMenu;
      break;
    case Menus::NetworkSingle:
      Slide(uie.levelSelect, "Center_Trans");
      Slide(uie.networkSingle, "Center_Trans_R");
      currentMenu = Menus::LevelSelect;
      levelName.clear();
      break;
    case Menus::Network_:
      Slide(uie.levelSelect, "Center_Trans");
      Slide(uie.network, "Center_Trans_R");
      currentMenu = Menus::LevelSelect;
      levelName.clear();
      break;
    case Menus::Modes:
      Slide(uie.networkSingle, "Center_Trans");
      Slide(uie.modes, "Center_Trans_R");
      currentMenu = Menus::NetworkSingle;
      break;
    case Menus::Mode:
      Slide(uie.network, "Center_Trans");
      Slide(uie.mode, "Center_Trans_R");
      currentMenu = Menus::Network_;
      break;
  }
}

void MenuManager::TirePanelButton() {
  Slide(uie.customTypes, "CustomTypes_R");
  Slide(uie.tirePanel, "BottomLeft_Trans");
  currentMenu = Menus::TireCustom;
}

void MenuManager::PaintPanelButton() {
  Slide(uie.customTypes, "CustomTypes_R");
  Slide(uie.paintPanel, "BottomLeft_Trans");
  currentMenu = Menus::PaintCustom;
}

void MenuManager::SusPanelButton() {
  Slide(uie.customTypes, "CustomTypes_R");
  Slide(uie.susPanel, "BottomLeft_Trans");
  currentMenu = Menus::SusCustom;
}

void MenuManager::Singleplayer() {
  Slide(uie.networkSingle, "Center_Trans_R");
  Slide(uie.modes, "Center_Trans");
  currentMenu = Menus::Modes;
}

void MenuManager::Multiplayer() {
  if (currentMenu == Menus::Network_) {
    Slide(uie.network, "Center_Trans_R");
    Slide(uie.mode, "Center_Trans");
    currentMenu = Menus::Mode;
  } else {
    Singleplayer();
  }
}

void MenuManager::LevelLoad(std::string lvl) {
  levelName = std::move(lvl);
  Slide(uie.levelSelect, "Center_Trans_R");
  if (levelName == "staduim") {
    Slide(uie.network, "Center_Trans");
    currentMenu = Menus::Network_;
  } else {
    Slide(uie.networkSingle, "Center_Trans");
    currentMenu = Menus::NetworkSingle;
  }
}

void MenuManager::CustomizeButton() {
  car_select::carb = 1;
  traffic_system_on_off::traffic_system_bool = true;
  const int index = car_select::j;
  engine().log().Info(std::to_string(index) + " " + std::to_string(car_select::carb));
  // The starter car is always owned; the others once bought.
  const bool owned = index == 0 || (index == 1 && car_select::carb1b == 1) ||
                     (index == 2 && car_select::carb2b == 1) ||
                     (index == 3 && car_select::carb3b == 1) ||
                     (index == 4 && car_select::carb4b == 1);
  if (owned) engine().LoadScene(kOpenWorldScene);
}

void MenuManager::Options() {
  traffic_mode_system::traffic_system_bool = true;
  traffic_system_on_off::traffic_system_bool = false;
  engine().LoadScene(kOpenWorldScene);
}

void MenuManager::LevelSelect() {
  DestroyCubes::race_bool_start = true;
  engine().LoadScene(kRaceScene);
}
