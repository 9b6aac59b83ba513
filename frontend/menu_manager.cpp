/*
 * Moves the garage menu between panels by sliding them along named scene paths and recording the
 * result in currentMenu. Forward buttons each code their own slides, while BackButton looks its
 * slides up in one table keyed by currentMenu. The buttons that leave the garage set shared flags
 * first and then load a scene. A panel being left takes a path ending in "_R", and the panel
 * replacing it takes the plain one.
 */
#include "frontend/menu_manager.h"

#include <utility>
#include <vector>

#include "host/tween.h"
#include "shared/state.h"

namespace {

constexpr int kOpenWorldScene = 4;
constexpr int kRaceScene = 1;
constexpr float kSlideSeconds = 0.1f;
constexpr float kInitDelaySeconds = 0.5f;

}  // namespace

void MenuManager::onStart() { StartRoutine(Init()); }

// The wait comes first, then all three slides start together.
host::Routine MenuManager::Init() {
  co_await host::WaitSeconds{kInitDelaySeconds};
  Slide(uie.bottomBar, "BottomRight_Trans");
  Slide(uie.arrowLeft, "Arrow_Left");
  Slide(uie.arrowRight, "Arrow_Right");
  currentMenu = Menus::MainMenu;
}

// No caller waits for the move to finish, so currentMenu already names the new menu while panels
// are still moving.
void MenuManager::Slide(host::ObjectRef& panel, const char* path) {
  host::Tweener& tweens = engine().Get<host::Tweener>();
  const std::vector<host::Vec3>& nodes = tweens.GetPath(path);
  tweens.MoveTo(*panel,
                {{"path", nodes}, {"easetype", std::string("linear")}, {"time", kSlideSeconds}});
}

namespace {

using Menus = MenuManager::Menus;
using Panel = host::ObjectRef MenuManager::UIElements::*;
using UI = MenuManager::UIElements;

// One step back from a menu: the panels to slide, in order, and the menu it leads to.
struct BackStep {
  Menus from;
  // Pointers to members name a panel without naming a manager, so one table serves every instance;
  // BackButton joins them to its own uie.
  std::vector<std::pair<Panel, const char*>> slides;
  Menus to;
  bool forgets_level;  // leaving the level's own panels forgets the level picked
};

const std::vector<BackStep>& BackSteps() {
  // Each menu appears at most once as `from`, so the order of the rows does not matter. A new menu
  // needs a row here, or BackButton does nothing on it.
  static const std::vector<BackStep> steps = {
      {Menus::CustomizeSelection,
       {{&UI::arrowLeft, "Arrow_Left"},
        {&UI::arrowRight, "Arrow_Right"},
        {&UI::bottomBar, "BottomRight_Trans"},
        {&UI::customTypes, "CustomTypes_R"}},
       Menus::MainMenu,
       false},
      {Menus::TireCustom,
       {{&UI::tirePanel, "BottomLeft_Trans_R"}, {&UI::customTypes, "CustomTypes"}},
       Menus::CustomizeSelection,
       false},
      {Menus::PaintCustom,
       {{&UI::paintPanel, "BottomLeft_Trans_R"}, {&UI::customTypes, "CustomTypes"}},
       Menus::CustomizeSelection,
       false},
      {Menus::SusCustom,
       {{&UI::susPanel, "BottomLeft_Trans_R"}, {&UI::customTypes, "CustomTypes"}},
       Menus::CustomizeSelection,
       false},
      {Menus::Options,
       {{&UI::arrowLeft, "Arrow_Left"},
        {&UI::arrowRight, "Arrow_Right"},
        {&UI::bottomBar, "BottomRight_Trans"},
        {&UI::options, "Center_Trans_R"}},
       Menus::MainMenu,
       false},
      {Menus::LevelSelect,
       {{&UI::back, "TopLeft_Trans"},
        {&UI::arrowLeft, "Arrow_Left"},
        {&UI::arrowRight, "Arrow_Right"},
        {&UI::bottomBar, "BottomRight_Trans"},
        {&UI::levelSelect, "Center_Trans_R"}},
       Menus::MainMenu,
       false},
      {Menus::NetworkSingle,
       {{&UI::levelSelect, "Center_Trans"}, {&UI::networkSingle, "Center_Trans_R"}},
       Menus::LevelSelect,
       true},
      {Menus::Network_,
       {{&UI::levelSelect, "Center_Trans"}, {&UI::network, "Center_Trans_R"}},
       Menus::LevelSelect,
       true},
      {Menus::Modes,
       {{&UI::networkSingle, "Center_Trans"}, {&UI::modes, "Center_Trans_R"}},
       Menus::NetworkSingle,
       false},
      {Menus::Mode,
       {{&UI::network, "Center_Trans"}, {&UI::mode, "Center_Trans_R"}},
       Menus::Network_,
       false},
  };
  return steps;
}

}  // namespace

void MenuManager::BackButton() {
  // The main menu has no step back.
  for (const BackStep& step : BackSteps()) {
    if (step.from != currentMenu) continue;
    for (const auto& [panel, path] : step.slides) Slide(uie.*panel, path);
    currentMenu = step.to;
    // Stepping from Mode back to Network_ keeps the level, since it is still the one picked; a
    // second step to LevelSelect clears it.
    if (step.forgets_level) levelName.clear();
    // Stopping here keeps one press to one step: currentMenu has just changed, and a later row
    // could otherwise match the new value.
    return;
  }
}

// This and the next two buttons swap customTypes for one part panel. The matching BackSteps row
// undoes the same two slides, so a change to the panels here must be made there too.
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

// Expects networkSingle to be the panel showing, as it slides that one out whatever currentMenu
// says.
void MenuManager::Singleplayer() {
  Slide(uie.networkSingle, "Center_Trans_R");
  Slide(uie.modes, "Center_Trans");
  currentMenu = Menus::Modes;
}

void MenuManager::Multiplayer() {
  // LevelLoad opens the network panel for one level only, so from any other menu this button acts
  // as Singleplayer.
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
  // The comparison is exact, so this spelling must match what the caller passes; any other text
  // takes the single-player branch. It reads levelName because lvl has been moved from.
  if (levelName == "staduim") {
    Slide(uie.network, "Center_Trans");
    currentMenu = Menus::Network_;
  } else {
    Slide(uie.networkSingle, "Center_Trans");
    currentMenu = Menus::NetworkSingle;
  }
}

void MenuManager::CustomizeButton() {
  shared::car_select::carb = 1;
  shared::traffic_system_on_off::traffic_system_bool = true;
  // The index selects which purchase flag counts: for 2, carb2b must be 1. An index outside 0 to 4
  // matches no case and loads nothing.
  const int index = shared::car_select::j;
  engine().log().Debug(std::to_string(index) + " " + std::to_string(shared::car_select::carb));
  // The starter car is always owned; the others once bought.
  const bool owned = index == 0 || (index == 1 && shared::car_select::carb1b == 1) ||
                     (index == 2 && shared::car_select::carb2b == 1) ||
                     (index == 3 && shared::car_select::carb3b == 1) ||
                     (index == 4 && shared::car_select::carb4b == 1);
  if (owned) engine().LoadScene(kOpenWorldScene);
}

void MenuManager::Options() {
  // The two flags share a member name but belong to different types: this sets the first and
  // clears the second, while CustomizeButton sets the second and leaves the first alone.
  shared::traffic_mode_system::traffic_system_bool = true;
  shared::traffic_system_on_off::traffic_system_bool = false;
  engine().LoadScene(kOpenWorldScene);
}

void MenuManager::LevelSelect() {
  // Raised before the load so that the race scene finds it already set.
  shared::DestroyCubes::race_bool_start = true;
  engine().LoadScene(kRaceScene);
}
