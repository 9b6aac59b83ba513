/*
 * Walks the pause menu by tapping its buttons and compares the game's state with what each page
 * should bring. Run holds the script: pause, options, credits, back to main, resume, a second
 * pause and the way out to the garage. Each press needs the page that the step before it opened,
 * so the steps cannot be reordered freely. Check counts a failure and lets the run go on, and the
 * exit status is 0 only if none was counted.
 */
#include "play/autoplay_pause.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/front_end.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/scene_list.h"
#include "frontend/pause_menu_controller.h"
#include "host/render/renderer.h"
#include "host/tween.h"
#include "host/ui.h"
#include "play/autoplay_front_end.h"
#include "shared/format.h"

namespace content {
namespace {

// The names in pause_menu are relative to the Canvas, while Press and FindByPath are given the
// full path.
std::string In(const char* part) { return std::string("Canvas/") + part; }

class PauseDriver : public FrontEndDriver {
 public:
  using FrontEndDriver::FrontEndDriver;

  float Scale() { return engine().time().timeScale; }
  float Volume() { return engine().audio().listenerVolume(); }
  // A missing overlay reads as -1, which passes neither the check for 0.75 nor the one for 0.
  float Alpha() {
    host::SceneObject* o = engine().FindByPath(In(pause_menu::kOverlay));
    return o ? o->Get<host::InterfaceGroup>()->alpha : -1;
  }
  // A missing object counts as hidden, so a check that something is hidden means little unless the
  // object exists; Run tests the panel for that first.
  bool Shown(const std::string& path) {
    host::SceneObject* o = engine().FindByPath(path);
    return o != nullptr && o->activeInScene();
  }
  host::Vec3 PanelAt() {
    host::SceneObject* o = engine().FindByPath(In(pause_menu::kPanel));
    return o ? o->localPosition() : host::Vec3{};
  }
  std::string StateName() {
    switch (PauseMenuController::m_PauseState.get()) {
      case PauseMenuController::PauseState::Main:
        return "Main";
      case PauseMenuController::PauseState::Options:
        return "Options";
      case PauseMenuController::PauseState::Credits:
        return "Credits";
      case PauseMenuController::PauseState::None:
        return "None";
    }
    return "?";
  }
  void Describe() {
    Say("time scale " + shared::ShortDecimalText(Scale()) + ", volume " +
        shared::ShortDecimalText(shared::RoundHalfEven(Volume(), 2)) + ", overlay " +
        shared::ShortDecimalText(shared::RoundHalfEven(Alpha(), 2)) + ", state " + StateName() +
        ", panel at x " + shared::WholeNumberText(PanelAt().x) + " y " +
        shared::WholeNumberText(PanelAt().y) + ", driving screen " +
        (Shown("Canvas/DrivingScreen") ? "shown" : "hidden"));
  }
  bool GroupsShown() {
    return Shown("Canvas/DrivingScreen") && Shown("Canvas/Tacho") && Shown("Canvas/Speedometer");
  }

  void Pause(const std::string& what) {
    // The ad has to be ready before the tap, otherwise no card could come up for the count below.
    InterstitialReady();
    int before = cardsShown();
    Press(In("PauseButton"));
    Check(PauseMenuController::m_Pause && Scale() == 0 && StateName() == "Main",
          what + ": paused on the main page with the time scale at 0");
    Check(cardsShown() == before + 1 && screen().card == host::AdScreen::Card::kInterstitial,
          what + ": one interstitial came up");
    CloseCard();
    // Forty frames give the overlay and the panel time to arrive, although the time scale is
    // already 0.
    Frames(40);
    Describe();
    Check(std::fabs(Alpha() - 0.75f) < 0.01f && Volume() == 0 && !GroupsShown(),
          what + ": the overlay stands at 0.75, the three groups are hidden, the volume is 0");
    Check(PanelAt().x == 0 && PanelAt().y == 0, what + ": the panel stands at the centre");
    host::PointerCursor& cursor = engine().Get<host::Renderer>().cursor;
    Check(cursor.visible && !cursor.locked, what + ": the cursor is shown and free");
  }

  bool Run() {
    engine().LoadScene(kOpenWorldScene);
    Frames(30);
    Check(engine().FindByPath(In(pause_menu::kPanel)) != nullptr,
          "the open world has a pause panel");
    Check(!Shown(In(pause_menu::kPanel)) && Scale() == 1 && Volume() == 1,
          "playing: panel hidden, time scale 1, volume 1");
    Pause("first pause");
    // The later steps start from a working paused menu, so going on would only add follow-up
    // failures.
    if (failures() > 0) return false;

    Press(In(pause_menu::kOptionsButton));
    Frames(40);
    Describe();
    Check(StateName() == "Options" && PanelAt().x == pause_menu::kAsideX &&
              Shown(In(pause_menu::kOptionsPage)) && Shown(In("OptionsPage/OptionsScreen")),
          "options: the panel moved aside and its animation event opened the options page");
    Check(Scale() == 0, "options: the time scale stays 0");

    // Pressed while the options page is still open, so this covers switching between pages and not
    // just opening one from the main page.
    Press(In(pause_menu::kCreditsButton));
    Frames(40);
    Describe();
    Check(StateName() == "Credits" && Shown(In(pause_menu::kCreditsPage)) &&
              !Shown(In(pause_menu::kOptionsPage)),
          "credits: the options page hid itself and the credits page is open");

    Press(In(pause_menu::kCreditsBack));
    Frames(40);
    Describe();
    Check(StateName() == "Main" && PanelAt().x == 0 && !Shown(In(pause_menu::kCreditsPage)),
          "main: the credits page closed and the panel is back at the centre");

    Press(In(pause_menu::kResumeButton));
    Describe();
    // Checked right after the frame of the tap: state and time scale must return at once, while
    // overlay and volume get the 120 frames below.
    Check(!PauseMenuController::m_Pause && Scale() == 1 && StateName() == "None",
          "resume: playing again at time scale 1");
    Frames(120);
    Describe();
    Check(Alpha() == 0 && GroupsShown() && Volume() == 1,
          "resume: the overlay faded out to exactly 0, the groups show, the volume is 1");
    // A fade still running would overwrite the 0.4 within these 30 frames. The volume goes back to
    // 1 afterwards for the second pause.
    engine().audio().SetListenerVolume(0.4f);
    Frames(30);
    Check(Volume() == 0.4f, "after the fade nothing forces the volume any more (0.4 stays)");
    engine().audio().SetListenerVolume(1);

    Pause("second pause");
    Press(In(pause_menu::kGarageButton));
    Frames(2);
    Say("scene " + std::to_string(engine().activeSceneIndex()) + " ('" +
        engine().activeSceneName() + "')");
    // Taken after the tap, but the test for exactly 2 below also catches a card that came up
    // during it, which would make 3.
    int cards = cardsShown();
    // The tap lands in the open world's frame: its missions take the return flag (and stop
    // their clocks) before the garage loads.
    Check(engine().activeSceneIndex() == kGarageScene && Scale() == 1 &&
              !PauseMenuController::m_Pause && StateName() == "None" &&
              !PauseMenuController::back_to_garage_bool,
          "back to the garage: unpaused, time scale 1, the return flag taken by the missions");
    Frames(60);
    host::SceneObject* bar = engine().FindByPath(std::string("Canvas/") + garage::kDriveButton);
    host::Vec3 at = bar ? bar->parent()->position() : host::Vec3{};
    const std::vector<host::Vec3>& slide =
        engine().Get<host::Tweener>().GetPath("BottomRight_Trans");
    // The empty test must come first, since back() on an empty vector is undefined. Standing on
    // the path's last point means the slide has ended.
    Check(!slide.empty() && at == slide.back(),
          "the garage's bottom bar slid in (the garage runs)");
    Check(cardsShown() == cards && cards == 2,
          "two pauses, two interstitials, none on the way out");
    return failures() == 0;
  }
};

}  // namespace

int RunPauseAutoplay(host::Engine& engine) {
  PauseDriver driver(engine);
  bool ok = driver.Run();
  driver.Say(ok ? "done: the pause menu works page by page" : "failed");
  return ok ? 0 : 1;
}

}  // namespace content
