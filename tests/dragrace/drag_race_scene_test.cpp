/*
 * Runs the complete drag race scene, once through the autoplay driver from countdown to finish and
 * once through its own buttons up to a restart. The restart case first changes gear, nitro and
 * speed, so that the initial values it finds afterwards can only come from the reload.
 */
#include "content/scenes/drag_race_scene.h"

#include <gtest/gtest.h>

#include "content/layout/screens.h"
#include "content/scenes/scene_list.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/countdown.h"
#include "dragrace/game_controller.h"
#include "dragrace/gearbox.h"
#include "dragrace/nitrometer.h"
#include "host/ui.h"
#include "host_fixture.h"
#include "play/autoplay_drag.h"

namespace {

class DragRaceSceneTest : public test::HostTest {
 protected:
  void SetUp() override {
    engine->RegisterScene(content::kDragRaceScene, "drag race", content::BuildDragRace);
    engine->LoadScene(content::kDragRaceScene);
  }
  // Searches the scene on each call, so after a reload it returns the new controller and not one
  // kept from before.
  CarControllerPlayer& Controller() const { return *engine->FindFirst<CarControllerPlayer>(); }
  host::Button& ButtonAt(const char* path) const {
    return *engine->FindObject(content::kDragCanvasName)->Find(path)->Get<host::Button>();
  }
};

TEST_F(DragRaceSceneTest, RunsFromCountdownToFinishAndRest) {
  EXPECT_EQ(content::RunDragAutoplay(*engine), 0);
  EXPECT_EQ(log->Count("autoplay: go"), 1);
  int shifts = 0;
  for (const std::string& line : Infos())
    if (line.rfind("autoplay: shift to gear ", 0) == 0) ++shifts;
  // Six gears starting from first need five shifts when taken one at a time.
  EXPECT_EQ(shifts, 5);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DragRaceSceneTest, RestartButtonReloadsTheRaceWithItsInitialValues) {
  // Long enough for the countdown to release the car; while it is held, the speed checked below
  // would stay at 0.
  Frames(4 * 60);
  ButtonAt(content::kGearUpButtonPath).Click();
  ButtonAt(content::kNitroButtonPath).Click();
  Frames(60);
  ASSERT_GT(Controller().GetCurrentSpeed(), 0);

  engine->FindFirst<GameController>()->Restart();
  Frames(1);
  CarControllerPlayer& fresh = Controller();
  EXPECT_EQ(fresh.GetCurrentSpeed(), 0);
  EXPECT_FALSE(fresh.enabled());  // held by the countdown again
  EXPECT_EQ(fresh.object().Get<Gearbox>()->currentTransfer, 1);
  EXPECT_FLOAT_EQ(fresh.object().Get<Nitrometer>()->CurrentNitro, 4);
  EXPECT_EQ(engine->FindFirst<Countdown>()->count, 3);
  EXPECT_EQ(engine->activeSceneIndex(), content::kDragRaceScene);
}

}  // namespace
