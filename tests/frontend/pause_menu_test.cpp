/*
 * Tests the pause menu in a small playing scene that uses the real scene builders. A test calls
 * the controller as the buttons would, then reads the panel's animation state, the pages, time
 * scale, cursor, volume and overlay. Some effects are there when the call returns, while the fade
 * and the opening and closing of pages need frames to run. The pause flag and state are static
 * members of the controller, so they do not belong to a single loaded scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/front_end.h"
#include "front_end_fixture.h"
#include "frontend/pause_menu_controller.h"
#include "frontend/pause_menu_ui_sounds.h"
#include "host/animation.h"
#include "host/input.h"
#include "host/render/renderer.h"
#include "shared/state.h"

namespace {

using State = PauseMenuController::PauseState;

// A playing scene as small as the pause menu allows: a canvas with three groups and a pause
// button, the pause menu built as the scenes build it, an ad manager, and a garage to go to.
class PauseMenuTest : public test::FrontEndTest {
 protected:
  // The canvas children are created before the pause menu because its description refers to them
  // by path. Scene 0 stands in for the garage, and the object it creates is all it holds.
  PauseMenuTest() {
    engine->RegisterScene(0, "garage", [](host::Engine& e) { e.CreateObject("Garage"); });
    engine->RegisterScene(4, "play", [](host::Engine& e) {
      host::SceneObject& canvas = e.CreateObject("Canvas");
      for (const char* name : {"A", "B", "C", "PauseButton"}) e.CreateObject(name, &canvas);
      content::BuildAdManager(e);
      content::BuildPauseMenu(
          e, {"Canvas", "Canvas/PauseButton", {"Canvas/A", "Canvas/B", "Canvas/C"}, {"Canvas/A"}});
    });
    engine->LoadScene(4);
    // Points into the scene just loaded. A test that loads a scene again has to look the
    // controller up again.
    pause = engine->FindFirst<PauseMenuController>();
    // One frame lets the menu start, which hides the pages and locks the cursor.
    Frames(1);
  }
  // The path is relative to the canvas and must exist, because the result is dereferenced at once.
  host::SceneObject& Part(const std::string& path) { return *engine->FindByPath("Canvas/" + path); }
  host::Animator& AnimatorOf(const std::string& path) { return *Part(path).Get<host::Animator>(); }
  std::string PanelState() { return AnimatorOf(content::pause_menu::kPanel).currentState(); }
  bool Shown(const std::string& path) { return Part(path).activeInScene(); }
  float Alpha() { return Part(content::pause_menu::kOverlay).Get<host::InterfaceGroup>()->alpha; }
  // True only if all three are visible. Expecting it to be false therefore says that at least one
  // group is hidden, not that all are.
  bool GroupsShown() { return Shown("A") && Shown("B") && Shown("C"); }
  // Adds up the shows of all interstitials the network has handed out, so the count does not
  // depend on which one was used.
  int Shows() {
    int n = 0;
    for (const auto& r : network->interstitials()) n += r->shows;
    return n;
  }
  float Volume() { return engine->audio().listenerVolume(); }
  float Scale() { return engine->time().timeScale; }
  host::PointerCursor& Cursor() { return engine->Get<host::Renderer>().cursor; }

  PauseMenuController* pause = nullptr;
};

TEST_F(PauseMenuTest, AtStartThePagesAreHiddenAndTheCursorLocked) {
  EXPECT_FALSE(Shown(content::pause_menu::kPanel));
  EXPECT_FALSE(Shown(content::pause_menu::kOptionsPage));
  EXPECT_FALSE(Shown(content::pause_menu::kCreditsPage));
  EXPECT_FALSE(Cursor().visible);
  EXPECT_TRUE(Cursor().locked);
}

// An advertisement is ready before the first press, and the pause and resume together may show it
// only once. The states are read without running a frame, so they must change within the call
// itself.
TEST_F(PauseMenuTest, PausingAndResumingWithOneInterstitial) {
  network->FinishInterstitialLoad();
  pause->DoPause();
  EXPECT_TRUE(PauseMenuController::m_Pause);
  EXPECT_EQ(PauseMenuController::m_PauseState, State::Main);
  EXPECT_EQ(Scale(), 0);
  EXPECT_EQ(PanelState(), "PauseMenuShow");
  EXPECT_TRUE(Cursor().visible);
  EXPECT_FALSE(Cursor().locked);
  pause->DoPause();
  EXPECT_FALSE(PauseMenuController::m_Pause);
  EXPECT_EQ(PauseMenuController::m_PauseState, State::None);
  EXPECT_EQ(Scale(), 1);
  EXPECT_EQ(PanelState(), "PauseMenuHide");
  EXPECT_TRUE(Shown(content::pause_menu::kPanel)) << "the panel itself stays active";
  EXPECT_FALSE(pause->isMoved);
  EXPECT_EQ(Shows(), 1);
}

// The first call moves the panel aside, and an event in that animation opens the page some frames
// later. Only once the page is open does a second call close it and bring the panel back to the
// centre.
TEST_F(PauseMenuTest, OptionsTwiceAfterThePageOpened) {
  pause->DoPause();
  pause->DoOptions();
  EXPECT_EQ(PanelState(), "PauseMenuToLeft");
  EXPECT_TRUE(pause->isMoved);
  EXPECT_FALSE(Shown(content::pause_menu::kOptionsPage)) << "the move's event opens it";
  Frames(30);
  EXPECT_TRUE(Shown(content::pause_menu::kOptionsPage));
  pause->DoOptions();
  EXPECT_FALSE(pause->isMoved);
  // The state remains Options although the page is closing; isMoved is what tells that the panel
  // is back.
  EXPECT_EQ(PauseMenuController::m_PauseState, State::Options);
  EXPECT_EQ(PanelState(), "PauseMenuToCenter");
  EXPECT_FALSE(AnimatorOf(content::pause_menu::kOptionsPage).GetBool("show"));
  Frames(30);
  EXPECT_FALSE(Shown(content::pause_menu::kOptionsPage)) << "its hide clip hid it";
}

// No frame runs between the two calls, so the page is still hidden at the second one. That call
// then opens the page itself instead of closing it, and the panel stays aside.
TEST_F(PauseMenuTest, OptionsTwiceBeforeThePageOpenedOpensItAtOnce) {
  pause->DoPause();
  pause->DoOptions();
  pause->DoOptions();
  EXPECT_TRUE(Shown(content::pause_menu::kOptionsPage));
  EXPECT_TRUE(AnimatorOf(content::pause_menu::kOptionsPage).GetBool("show"));
  EXPECT_TRUE(pause->isMoved);
}

// The panel is already aside, so no move plays whose event could open the credits page. DoCredits
// has to open it directly while the options page starts to hide.
TEST_F(PauseMenuTest, CreditsWhileOptionsAreOpenSwapsThePagesWithoutMoving) {
  pause->DoPause();
  pause->DoOptions();
  Frames(30);
  pause->DoCredits();
  EXPECT_FALSE(AnimatorOf(content::pause_menu::kOptionsPage).GetBool("show"));
  EXPECT_TRUE(Shown(content::pause_menu::kCreditsPage));
  EXPECT_TRUE(AnimatorOf(content::pause_menu::kCreditsPage).GetBool("show"));
  EXPECT_EQ(PanelState(), "PauseMenuToLeft") << "no new move";
  EXPECT_EQ(PauseMenuController::m_PauseState, State::Credits);
}

// A panel that stands aside needs a hide animation from that position, so this resume ends in a
// different state than one from the centre.
TEST_F(PauseMenuTest, ResumingWithASidePageOpenPlaysTheMovedHide) {
  pause->DoPause();
  pause->DoCredits();
  Frames(30);
  pause->DoPause();
  EXPECT_EQ(PanelState(), "PauseMenuMovedHide");
  EXPECT_FALSE(AnimatorOf(content::pause_menu::kCreditsPage).GetBool("show"));
}

// Sets isMoved to true first, to show that the call clears it even though it does not pause. The
// message is compared letter by letter, so its spelling here must match the controller's.
TEST_F(PauseMenuTest, WithoutAPanelPausingOnlySaysSo) {
  pause->PauseUI = nullptr;
  pause->isMoved = true;
  pause->DoPause();
  EXPECT_FALSE(PauseMenuController::m_Pause);
  EXPECT_FALSE(pause->isMoved);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Pause UI is Emty please add this in inspector"});
}

// Checks after each of the 300 frames, because a group that shows for a single frame would be
// missed by a look at the end. The overlay may come close to 0.75 but not go beyond it.
TEST_F(PauseMenuTest, WhilePausedTheOverlayStaysAndTheGroupsNeverFlash) {
  pause->DoPause();
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_FALSE(GroupsShown()) << "frame " << i;
    ASSERT_EQ(Volume(), 0) << "frame " << i;
  }
  EXPECT_NEAR(Alpha(), 0.75f, 1e-3);
  EXPECT_LE(Alpha(), 0.75f);
}

// Once faded out, the menu has to leave volume and groups to the rest of the game. The test mutes
// the sound and hides one group, then runs ten frames to see that neither is set back.
TEST_F(PauseMenuTest, TheFadeOutEndsAtZeroAndThenForcesNothing) {
  pause->DoPause();
  Frames(120);
  pause->DoPause();
  Frames(120);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_TRUE(GroupsShown());
  EXPECT_EQ(Volume(), 1);
  engine->audio().SetListenerVolume(0);  // a mission mutes the game
  Part("B").SetActiveFlag(false);
  Frames(10);
  EXPECT_EQ(Volume(), 0);
  EXPECT_FALSE(Shown("B"));
}

// Pausing has stopped the time scale, so a fade on scaled time would stay at 0. One step of 0.1 s
// at speed 5 covers half of the way from 0 to 0.75, which gives 0.375.
TEST_F(PauseMenuTest, TheFadeRunsOnRealTime) {
  pause->DoPause();
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(Alpha(), 0.375f) << "half the way at 0.1 s x 5";
}

TEST_F(PauseMenuTest, ApplicationPauseOpensThePanelAndResumingGivesTheTimeScaleBack) {
  struct Case {
    bool use_time_scale;
    float scale_before;
  };
  for (Case c : {Case{true, 1}, Case{false, 1}, Case{false, 0.5f}}) {
    SCOPED_TRACE(c.use_time_scale);
    // The flag, the time scale and the cursor are set anew for each case, so what is seen
    // afterwards comes from the notification and not from the case before.
    PauseMenuController::m_Pause = false;
    pause->useTimeScale = c.use_time_scale;
    engine->time().timeScale = c.scale_before;
    Cursor() = {false, true};
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(PauseMenuController::m_Pause);
    EXPECT_EQ(PauseMenuController::m_PauseState, State::Main);
    EXPECT_EQ(Scale(), 0);
    EXPECT_TRUE(Shown(content::pause_menu::kPanel));
    EXPECT_TRUE(Cursor().visible && !Cursor().locked);
    EXPECT_EQ(PanelState(), "PauseMenuShow");
    pause->DoPause();
    EXPECT_EQ(Scale(), c.use_time_scale ? 1 : c.scale_before);
  }
  EXPECT_EQ(Shows(), 0) << "the notification shows no advertisement";
}

TEST_F(PauseMenuTest, WithoutTimeScaleThePauseButtonLeavesTimeAlone) {
  pause->useTimeScale = false;
  engine->time().timeScale = 0.5f;
  pause->DoPause();
  EXPECT_EQ(Scale(), 0.5f);
  pause->DoPause();
  EXPECT_EQ(Scale(), 0.5f);
}

// Leaves once from running play and once from the pause menu; both ways must end in the same
// state.
TEST_F(PauseMenuTest, BackToTheGarageAlwaysLeavesPlayUnpausedAndWithoutAnAd) {
  for (bool paused_first : {false, true}) {
    SCOPED_TRACE(paused_first);
    // The pass before ended in the garage, so the playing scene is loaded again and the controller
    // looked up anew.
    engine->LoadScene(4);
    pause = engine->FindFirst<PauseMenuController>();
    Frames(1);
    // With an advertisement ready, an unchanged count means that leaving did not ask for one.
    network->FinishInterstitialLoad();
    if (paused_first) pause->DoPause();
    // Counted after the optional pause, which may show an advertisement of its own.
    int shows = Shows();
    // The shared values start out different from what is expected below, so each check proves that
    // leaving wrote them.
    shared::DestroyCubes::race_bool_start = false;
    shared::CarSwitcher::car_richtig_anzahl = 3;
    shared::car_select::j = 2;
    shared::TouchButton3::is_down = true;
    {
      // Inside the scope the playing scene is still there, so the leaving page and the hidden
      // group can be checked. The change to scene 0 is looked for after the scope has closed.
      host::Engine::CallScope click(*engine);
      pause->SimpleRestart();
      EXPECT_TRUE(Shown(content::pause_menu::kLeaving));
      EXPECT_FALSE(Shown("A"));
    }
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_EQ(Scale(), 1);
    EXPECT_FALSE(PauseMenuController::m_Pause);
    EXPECT_EQ(PauseMenuController::m_PauseState, State::None);
    EXPECT_TRUE(PauseMenuController::back_to_garage_bool);
    EXPECT_TRUE(shared::DestroyCubes::race_bool_start);
    EXPECT_EQ(shared::CarSwitcher::car_richtig_anzahl, 0);
    EXPECT_EQ(shared::car_select::j, 0);
    EXPECT_FALSE(shared::TouchButton3::is_down);
    EXPECT_EQ(Shows(), shows);
  }
}

// The same request means pause at first and resume later. It is sent once as a back request and
// once as the Escape key, each followed by a frame in which it is handled.
TEST_F(PauseMenuTest, ABackRequestPressesThePauseButtonThenResume) {
  engine->Get<host::Input>().RequestBack();
  Frames(1);
  EXPECT_TRUE(PauseMenuController::m_Pause);
  Part("PauseButton").SetActiveFlag(false);  // as a panel that covers it would
  engine->Get<host::Input>().PressKey(host::Key::kEscape);
  Frames(1);
  EXPECT_FALSE(PauseMenuController::m_Pause);
}

TEST_F(PauseMenuTest, InterfaceSoundsPlayWhileTimeStandsStillAtTheMainCamera) {
  // The sound is placed at the object with this tag, so the camera gets three different
  // coordinates and its y of 2 is looked for below.
  host::SceneObject& camera = Object("Camera");
  camera.set_tag(PauseMenuUISounds::kMainCameraTag);
  camera.SetPosition({1, 2, 3});
  auto* sounds = Part(content::pause_menu::kResumeButton).Get<PauseMenuUISounds>();
  ASSERT_NE(sounds, nullptr);
  // Plays once with time stopped and once at half speed. The scale stays 0 in the first round and
  // ends at 1 in the second, not at 0.5.
  for (float scale : {0.0f, 0.5f}) {
    engine->time().timeScale = scale;
    sounds->Play();
    EXPECT_EQ(Scale(), scale == 0 ? 0 : 1) << "only a stopped time scale is given back";
  }
  ASSERT_EQ(engine->audio().oneShots().size(), 2u);
  EXPECT_EQ(engine->audio().oneShots()[0].position.y, 2);
}

}  // namespace
