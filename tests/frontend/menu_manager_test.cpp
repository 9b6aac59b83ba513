/*
 * Runs MenuManager in a small host scene and judges it by the moves it hands to the Tweener rather
 * than by where panels end up. MenuTest builds the panels and paths, and Running turns the live
 * moves back into panel and path names, so a test presses something and compares that list and
 * currentMenu. The menu plays slides of its own shortly after it starts and then sets currentMenu,
 * so tests that are not about the start-up call Settle first. LeaveGarageTest builds on the same
 * menu and counts scene loads instead of slides.
 */
#include "frontend/menu_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/tween.h"
#include "host_fixture.h"
#include "progress/car_select.h"
#include "traffic/traffic_mode_system.h"
#include "traffic/traffic_system_on_off.h"
#include "world/destroy_cubes.h"

namespace {

using Menus = MenuManager::Menus;
using Slide = std::pair<std::string, std::string>;  // panel, path
using Slides = std::vector<Slide>;

// The position in this list sets a path's x coordinate in the fixture. Running can name only the
// paths listed here, so a path that the menu starts to use has to be added.
const char* const kPathNames[] = {
    "Center_Trans", "Center_Trans_R", "BottomLeft_Trans", "BottomLeft_Trans_R", "BottomRight_Trans",
    "CustomTypes",  "CustomTypes_R",  "TopLeft_Trans",    "Arrow_Left",         "Arrow_Right"};

// The menu with its fourteen panels, each named after its field, and the ten paths, each
// ending somewhere of its own so that a move tells which path it follows.
class MenuTest : public test::HostTest {
 protected:
  // The paths differ only in x: "Center_Trans" runs from (0, 100, 0) to (0, 0, 0), "Arrow_Right"
  // from (90, 100, 0) to (90, 0, 0). Running tells paths apart by their nodes, so two entries with
  // the same x would be reported under one name.
  MenuTest() {
    float x = 0;
    for (const char* name : kPathNames) {
      auto& path = Object(name).Add<host::TweenPath>();
      path.pathName = name;
      path.nodes = {{x, 100, 0}, {x, 0, 0}};
      x += 10;
    }
    menu = &Object("menu").Add<MenuManager>();
    // The panels are assigned before the first frame runs, which is when the menu starts. Each
    // object carries its field's name, so a slide of the wrong panel shows up by name in a failed
    // comparison.
    MenuManager::UIElements& ui = menu->uie;
    std::pair<host::ObjectRef*, const char*> panels[] = {{&ui.back, "back"},
                                                         {&ui.bottomBar, "bottomBar"},
                                                         {&ui.arrowRight, "arrowRight"},
                                                         {&ui.arrowLeft, "arrowLeft"},
                                                         {&ui.tirePanel, "tirePanel"},
                                                         {&ui.paintPanel, "paintPanel"},
                                                         {&ui.susPanel, "susPanel"},
                                                         {&ui.customTypes, "customTypes"},
                                                         {&ui.options, "options"},
                                                         {&ui.levelSelect, "levelSelect"},
                                                         {&ui.networkSingle, "networkSingle"},
                                                         {&ui.network, "network"},
                                                         {&ui.modes, "modes"},
                                                         {&ui.mode, "mode"}};
    for (auto& [field, name] : panels) *field = Object(name);
  }

  host::Tweener& tweens() { return engine->Get<host::Tweener>(); }

  // Lets the start-up slides run and finish.
  void Settle() { Frames(60); }

  // The slides running now, in the order they were started.
  Slides Running() {
    // Reads the moves as they are at this moment. A finished slide is gone from the list, so call
    // it right after the operation, before more frames run.
    Slides out;
    for (const host::Tweener::Move& move : tweens().moves()) {
      // Relies on the path being the first option of a move, which the next test pins down.
      // Another type in that place would make std::get throw.
      const auto& nodes = std::get<std::vector<host::Vec3>>(move.options.front().second);
      // Stays "?" when the nodes belong to none of the known paths. The comparison then fails but
      // still names the panel that moved.
      std::string path = "?";
      for (const char* name : kPathNames)
        if (tweens().GetPath(name) == nodes) path = name;
      out.emplace_back(move.target->name(), path);
    }
    return out;
  }

  MenuManager* menu = nullptr;
};

// Checks the options in their raw form, including their order and types, because Running and the
// other tests look only at panel and path. The size assertions come first since the lines after
// them index into the lists.
TEST_F(MenuTest, EverySlideFollowsItsPathLinearlyInATenthOfASecond) {
  Settle();
  menu->TirePanelButton();
  ASSERT_EQ(tweens().moves().size(), 2u);
  const host::TweenOptions& options = tweens().moves()[0].options;
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].first, "path");
  // The first move started belongs to customTypes, which leaves before the tire panel comes in;
  // hence its path and not "BottomLeft_Trans".
  EXPECT_EQ(std::get<std::vector<host::Vec3>>(options[0].second),
            tweens().GetPath("CustomTypes_R"));
  EXPECT_EQ(options[1].first, "easetype");
  EXPECT_EQ(std::get<std::string>(options[1].second), "linear");
  EXPECT_EQ(options[2].first, "time");
  EXPECT_EQ(std::get<float>(options[2].second), 0.1f);
}

// Counts time in steps of 0.05 s. The first frame only starts the menu; four more make 0.2 s, five
// more 0.45 s, and the last one reaches 0.5 s, when the three slides appear.
TEST_F(MenuTest, InitSlidesTheBarAndArrowsInAfterHalfASecond) {
  Frames(1, 0.05f);    // the menu starts
  menu->BackButton();  // already the main menu: nothing
  EXPECT_TRUE(Running().empty());
  Frames(4, 0.05f);
  // Pressed 0.2 s after the start. Its two slides take 0.1 s, so they are over by the check at
  // 0.45 s and the list is empty again, while currentMenu still shows the press.
  menu->TirePanelButton();
  Frames(5, 0.05f);  // 0.45 s after the start
  EXPECT_TRUE(Running().empty());
  EXPECT_EQ(menu->currentMenu, Menus::TireCustom);

  Frames(1, 0.05f);
  EXPECT_EQ(Running(), (Slides{{"bottomBar", "BottomRight_Trans"},
                               {"arrowLeft", "Arrow_Left"},
                               {"arrowRight", "Arrow_Right"}}));
  // The delayed start-up step sets the main menu even though the tire panel was opened in the
  // meantime. This is why other tests wait for it before they set currentMenu.
  EXPECT_EQ(menu->currentMenu, Menus::MainMenu);
}

// One operation and its result: the menu is put into from, press runs, and slides, to and
// levelName are what must follow. The default levelName is the value the loop sets before each
// press, so a row without its own expects the name to be left alone, and "" expects it to be
// cleared.
struct Row {
  const char* name;
  Menus from;
  std::function<void(MenuManager&)> press;
  Slides slides;
  Menus to;
  const char* levelName = "earlier";
};

void Back(MenuManager& m) { m.BackButton(); }

TEST_F(MenuTest, EachOperationSlidesItsPanelsInOrderAndMovesOn) {
  // Slides are listed in the order they are started, and that order is compared too. Some rows
  // belong together: Multiplayer opens mode only from Network_ and modes from the other menus
  // tried, and LevelLoad compares the name exactly, so "staduim" leads to Network_ but "Staduim"
  // and an empty name lead to NetworkSingle.
  const Row rows[] = {
      {"back from main menu", Menus::MainMenu, Back, {}, Menus::MainMenu},
      {"back from customize selection",
       Menus::CustomizeSelection,
       Back,
       {{"arrowLeft", "Arrow_Left"},
        {"arrowRight", "Arrow_Right"},
        {"bottomBar", "BottomRight_Trans"},
        {"customTypes", "CustomTypes_R"}},
       Menus::MainMenu},
      {"back from tires",
       Menus::TireCustom,
       Back,
       {{"tirePanel", "BottomLeft_Trans_R"}, {"customTypes", "CustomTypes"}},
       Menus::CustomizeSelection},
      {"back from paint",
       Menus::PaintCustom,
       Back,
       {{"paintPanel", "BottomLeft_Trans_R"}, {"customTypes", "CustomTypes"}},
       Menus::CustomizeSelection},
      {"back from suspension",
       Menus::SusCustom,
       Back,
       {{"susPanel", "BottomLeft_Trans_R"}, {"customTypes", "CustomTypes"}},
       Menus::CustomizeSelection},
      {"back from options",
       Menus::Options,
       Back,
       {{"arrowLeft", "Arrow_Left"},
        {"arrowRight", "Arrow_Right"},
        {"bottomBar", "BottomRight_Trans"},
        {"options", "Center_Trans_R"}},
       Menus::MainMenu},
      {"back from level select",
       Menus::LevelSelect,
       Back,
       {{"back", "TopLeft_Trans"},
        {"arrowLeft", "Arrow_Left"},
        {"arrowRight", "Arrow_Right"},
        {"bottomBar", "BottomRight_Trans"},
        {"levelSelect", "Center_Trans_R"}},
       Menus::MainMenu},
      {"back from single player",
       Menus::NetworkSingle,
       Back,
       {{"levelSelect", "Center_Trans"}, {"networkSingle", "Center_Trans_R"}},
       Menus::LevelSelect,
       ""},
      {"back from network",
       Menus::Network_,
       Back,
       {{"levelSelect", "Center_Trans"}, {"network", "Center_Trans_R"}},
       Menus::LevelSelect,
       ""},
      {"back from modes",
       Menus::Modes,
       Back,
       {{"networkSingle", "Center_Trans"}, {"modes", "Center_Trans_R"}},
       Menus::NetworkSingle},
      {"back from mode",
       Menus::Mode,
       Back,
       {{"network", "Center_Trans"}, {"mode", "Center_Trans_R"}},
       Menus::Network_},
      {"back from an unknown menu", static_cast<Menus>(42), Back, {}, static_cast<Menus>(42)},

      // Opening a panel does not look where the menu is: the paint panel stays.
      {"tires over paint",
       Menus::PaintCustom,
       [](MenuManager& m) { m.TirePanelButton(); },
       {{"customTypes", "CustomTypes_R"}, {"tirePanel", "BottomLeft_Trans"}},
       Menus::TireCustom},
      {"paint",
       Menus::MainMenu,
       [](MenuManager& m) { m.PaintPanelButton(); },
       {{"customTypes", "CustomTypes_R"}, {"paintPanel", "BottomLeft_Trans"}},
       Menus::PaintCustom},
      {"suspension",
       Menus::MainMenu,
       [](MenuManager& m) { m.SusPanelButton(); },
       {{"customTypes", "CustomTypes_R"}, {"susPanel", "BottomLeft_Trans"}},
       Menus::SusCustom},
      {"single player",
       Menus::Mode,
       [](MenuManager& m) { m.Singleplayer(); },
       {{"networkSingle", "Center_Trans_R"}, {"modes", "Center_Trans"}},
       Menus::Modes},
      {"multiplayer from network",
       Menus::Network_,
       [](MenuManager& m) { m.Multiplayer(); },
       {{"network", "Center_Trans_R"}, {"mode", "Center_Trans"}},
       Menus::Mode},
      {"multiplayer from main menu",
       Menus::MainMenu,
       [](MenuManager& m) { m.Multiplayer(); },
       {{"networkSingle", "Center_Trans_R"}, {"modes", "Center_Trans"}},
       Menus::Modes},
      {"multiplayer from mode",
       Menus::Mode,
       [](MenuManager& m) { m.Multiplayer(); },
       {{"networkSingle", "Center_Trans_R"}, {"modes", "Center_Trans"}},
       Menus::Modes},
      {"the stadium",
       Menus::LevelSelect,
       [](MenuManager& m) { m.LevelLoad("staduim"); },
       {{"levelSelect", "Center_Trans_R"}, {"network", "Center_Trans"}},
       Menus::Network_,
       "staduim"},
      {"the stadium in capitals",
       Menus::LevelSelect,
       [](MenuManager& m) { m.LevelLoad("Staduim"); },
       {{"levelSelect", "Center_Trans_R"}, {"networkSingle", "Center_Trans"}},
       Menus::NetworkSingle,
       "Staduim"},
      {"no level",
       Menus::LevelSelect,
       [](MenuManager& m) { m.LevelLoad(""); },
       {{"levelSelect", "Center_Trans_R"}, {"networkSingle", "Center_Trans"}},
       Menus::NetworkSingle,
       ""},
  };
  // Without this the start-up slides would show up in a row's list, and the start-up step would
  // overwrite the row's menu.
  Settle();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Sets the state directly instead of pressing a way to it, so a row does not depend on the
    // rows before it. The panels may stand anywhere by then, which does not matter because only
    // the moves are compared.
    menu->currentMenu = row.from;
    menu->levelName = "earlier";
    row.press(*menu);
    EXPECT_EQ(Running(), row.slides);
    EXPECT_EQ(menu->currentMenu, row.to);
    EXPECT_EQ(menu->levelName, row.levelName);
    Frames(10);  // let the slides end before the next row
  }
  // Covers all rows at once, so the unknown menu value 42 also has to pass without an error line.
  EXPECT_TRUE(Errors().empty());
}

// With "CustomTypes_R" gone, the first slide of TirePanelButton has no path to follow. The click
// goes through a real Button, and the failure comes out as a single error line that names the
// path.
TEST_F(MenuTest, AMissingPathEndsTheOperationWithAnErrorLine) {
  Settle();
  engine->Destroy(*engine->FindObject("CustomTypes_R"));
  auto& button = Object("tires").Add<host::Button>();
  button.AddListener(*menu, &MenuManager::TirePanelButton);
  button.Click();
  // The menu changes only after the slides have been started, so an operation that fails at its
  // first slide leaves currentMenu as it was.
  EXPECT_EQ(menu->currentMenu, Menus::MainMenu);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("CustomTypes_R"), std::string::npos);
}

// Leaving the garage: scene 4 is the open world, scene 1 the race.
class LeaveGarageTest : public MenuTest {
 protected:
  // The base fixture has already built the menu when this runs. The registered scenes are empty
  // and only count how often they are loaded.
  LeaveGarageTest() {
    for (int index : {1, 4})
      engine->RegisterScene(index, "scene", [this, index](host::Engine&) { ++loads[index]; });
    Settle();
  }
  // Indexed by scene number, so the size has to stay above the highest index registered, which is
  // 4.
  int loads[5] = {};
};

// Checks that the press loads scene 4 only if the chosen car is owned. The debug line, carb and
// the traffic flag are expected in each case, also where the load is refused.
TEST_F(LeaveGarageTest, TheDriveButtonStartsTheOpenWorldOnlyForAnOwnedCar) {
  struct Case {
    int j;
    host::Static<int>* owned;  // set to 1 first, when given
    bool loads;
  } cases[] = {
      {0, nullptr, true},
      {1, nullptr, false},
      {1, &car_select::carb1b, true},
      {2, nullptr, false},
      {2, &car_select::carb2b, true},
      {3, nullptr, true},  // owned from the start, until the shop loads the store
      {4, nullptr, false},
      {4, &car_select::carb4b, true},
      {2, &car_select::carb1b, false},  // another car's flag does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.j);
    // Has to come before the case sets its own values. Otherwise carb2b from the fifth case would
    // still be 1 in the last one, where car 2 must be refused although carb1b is set.
    host::ResetProcessState();
    car_select::j = c.j;
    if (c.owned) *c.owned = 1;
    // A load ends the menu: a new one for each case.
    auto& drive = Object("menu").Add<MenuManager>();
    // Cleared after the new menu is added, so that Debugs holds nothing but what the press writes,
    // for example "2 1" for car 2.
    log->Clear();
    // The counter runs on over the cases, so each case looks at the difference.
    const int before = loads[4];
    drive.CustomizeButton();
    EXPECT_EQ(Debugs(), (std::vector<std::string>{std::to_string(c.j) + " 1"}));
    EXPECT_EQ(loads[4] - before, c.loads ? 1 : 0);
    EXPECT_EQ(car_select::carb, 1);
    EXPECT_TRUE(traffic_system_on_off::traffic_system_bool);
  }
}

// Picks car 2 without setting carb2b, a choice the drive button refuses, and still expects the
// load. The other traffic flag is set to true first, so finding it false proves that Options
// cleared it.
TEST_F(LeaveGarageTest, TrafficModeDrivesWhicheverCarIsChosen) {
  car_select::j = 2;
  traffic_system_on_off::traffic_system_bool = true;
  menu->Options();
  EXPECT_EQ(loads[4], 1);
  EXPECT_TRUE(traffic_mode_system::traffic_system_bool);
  EXPECT_FALSE(traffic_system_on_off::traffic_system_bool);
}

// The race has its own scene, 1, and race_bool_start must be set by the time the press returns.
TEST_F(LeaveGarageTest, LevelSelectGoesToTheRace) {
  menu->LevelSelect();
  EXPECT_EQ(loads[1], 1);
  EXPECT_TRUE(DestroyCubes::race_bool_start);
}

}  // namespace
