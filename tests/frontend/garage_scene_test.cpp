/*
 * Plays through the garage scene by clicking its buttons and checks what ends up in the
 * preferences, the menu state and the active scene. Most tests enter with a chosen coin balance,
 * let the opening slides finish and then press buttons by their path below the canvas. The last
 * two hand the whole visit to the autoplay, which runs the purchase itself and refuses to start
 * over a player's saved data.
 */
#include "content/scenes/garage_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/scene_list.h"
#include "frontend/menu_manager.h"
#include "host/tween.h"
#include "host/ui.h"
#include "host_fixture.h"
#include "play/autoplay.h"
#include "play/autoplay_garage.h"
#include "progress/car_select.h"
#include "progress/coin_manager_script.h"

namespace {

namespace garage = content::garage;

class GarageTest : public test::HostTest {
 protected:
  void Enter(int coins) {
    // The balance is stored before the scene loads so that the garage opens with it. The 45 frames
    // are three quarters of a second at 60 a second.
    engine->preferences().SetInt("save", coins);
    content::RegisterScenes(*engine);
    engine->LoadScene(content::kGarageScene);
    Frames(45);  // past the menu's start and its slides
  }
  host::SceneObject& Part(const char* path) {
    host::SceneObject* o = engine->FindObject("Canvas")->Find(path);
    // Throwing names the missing path in the failure, where a null result would crash at the
    // caller.
    if (o == nullptr) throw std::runtime_error(std::string("no ") + path);
    return *o;
  }
  void Press(const char* path) {
    // Calls the button directly, not through pointer input, so a button can be pressed wherever it
    // stands on the screen.
    Part(path).Get<host::Button>()->Click();
    Frames(1);
  }
};

TEST_F(GarageTest, StartsWithTheBalanceTheStarterCarAndTheMenuSlidIn) {
  Enter(1234);
  EXPECT_EQ(Part(garage::kCoinText).Get<host::Text>()->text, "   1234");
  EXPECT_FALSE(Part(garage::kPriceBox).activeFlag());
  EXPECT_FALSE(Part(garage::kBuyButton).activeFlag());
  auto& paths = engine->Get<host::Tweener>();
  // A slide has finished when the element sits exactly on the last point of its named path.
  EXPECT_EQ(Part("BottomBar").position(), paths.GetPath("BottomRight_Trans").back());
  EXPECT_EQ(Part(garage::kLeftArrow).position(), paths.GetPath("Arrow_Left").back());
  EXPECT_EQ(Part(garage::kRightArrow).position(), paths.GetPath("Arrow_Right").back());
  for (auto* button : engine->FindObject("Canvas")->FindAllInSubtree<host::Button>(true))
    EXPECT_GT(button->listenerCount(), 0u) << button->object().name();
  EXPECT_TRUE(Errors().empty());
}

// The lock overlay comes back for the next locked car, so one visit can buy two.
TEST_F(GarageTest, TwoCarsCanBeBoughtInOneVisit) {
  // This is exactly the price of both cars together: the balance ends at zero with both marked as
  // owned.
  Enter(300000);
  Press(garage::kRightArrow);
  Press(garage::kBuyButton);
  Press(garage::kRightArrow);
  EXPECT_TRUE(Part(garage::kBuyButton).activeInScene());
  Press(garage::kBuyButton);
  EXPECT_EQ(engine->preferences().GetInt("car2"), 1);
  EXPECT_EQ(engine->preferences().GetInt("car3"), 1);
  EXPECT_EQ(engine->preferences().GetInt("save"), 0);
}

TEST_F(GarageTest, TheDriveButtonKeepsALockedCarInTheGarage) {
  Enter(0);
  Press(garage::kRightArrow);
  Press(garage::kDriveButton);
  EXPECT_EQ(engine->activeSceneIndex(), content::kGarageScene);
  // Going back one car returns to the starter car, which is owned, so the same drive button now
  // leaves the garage.
  Press(garage::kLeftArrow);
  Press(garage::kDriveButton);
  EXPECT_EQ(engine->activeSceneIndex(), content::kOpenWorldScene);
}

TEST_F(GarageTest, TheLevelButtonsPickTheirLevel) {
  Enter(0);
  auto* menu = engine->FindFirst<MenuManager>();
  Press("LevelSelectPanel/StaduimButton");
  EXPECT_EQ(menu->currentMenu, MenuManager::Menus::Network_);
  // The panel has to be left first, so that the second level is picked from the same menu as the
  // first.
  Press(garage::kBackButton);
  Press("LevelSelectPanel/CityButton");
  EXPECT_EQ(menu->currentMenu, MenuManager::Menus::NetworkSingle);
  EXPECT_EQ(menu->levelName, "city");
}

TEST_F(GarageTest, TheAutoplayBuysCarOneAndDrivesIt) {
  content::RegisterScenes(*engine);
  // A result of 0 means the run succeeded. No balance is set here: the autoplay provides its own
  // coins, and 80000 remain after the purchase.
  EXPECT_EQ(content::RunGarageAutoplay(*engine), 0);
  EXPECT_EQ(engine->activeSceneIndex(), content::kOpenWorldScene);
  EXPECT_EQ(engine->preferences().GetInt("car2"), 1);
  EXPECT_EQ(engine->preferences().GetInt("save"), 80000);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GarageTest, TheAutoplayLeavesAPlayersStoreAlone) {
  // One owned car is enough to count as a player's data. The run must then return 1 before it
  // writes a balance or loads a scene, which is why the scene index is still -1.
  engine->preferences().SetInt("car4", 1);
  content::RegisterScenes(*engine);
  EXPECT_EQ(content::RunGarageAutoplay(*engine), 1);
  EXPECT_FALSE(engine->preferences().HasKey("save"));
  EXPECT_EQ(engine->activeSceneIndex(), -1);
}

}  // namespace
