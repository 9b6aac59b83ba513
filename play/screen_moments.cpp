#include "play/screen_moments.h"

#include "content/layout/screens.h"
#include "content/models/car_model.h"
#include "content/scenes/front_end.h"
#include "content/scenes/garage_front_end.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "dragrace/car_controller_player.h"
#include "dragrace/gearbox.h"
#include "dragrace/tachometer.h"
#include "frontend/ad_manager.h"
#include "host/ads.h"
#include "missions/start_mission.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "vehicle/car_switcher.h"

namespace content {
namespace {

host::SceneObject* ChosenCar(host::Engine& engine) {
  return engine.FindObject(kPlayerCarNames[static_cast<size_t>(CarSwitcher::car_richtig_anzahl)]);
}

// Steps frames until `done`, up to `frames` of them.
template <class F>
bool Until(host::Engine& engine, F done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) RunFrames(engine, 1);
  return done();
}

host::AdScreen::Card CardUp(host::Engine& engine) { return engine.Get<host::Ads>().screen().card; }

// Closes the ad card up, if any, by its close button once it offers one, as a player does.
bool CloseAdCard(host::Engine& engine) {
  if (CardUp(engine) == host::AdScreen::Card::kNone) return true;
  if (!Until(
          engine, [&] { return engine.Get<host::Ads>().screen().closeButton; }, 60 * 30))
    return false;
  RunFrames(engine, 1);
  const bool video = CardUp(engine) == host::AdScreen::Card::kRewardedVideo;
  if (!PressButton(engine, video ? ad_screen::kRewardedVideoClose : ad_screen::kInterstitialClose))
    return false;
  RunFrames(engine, 2);
  return CardUp(engine) == host::AdScreen::Card::kNone;
}

// Drives the chosen car into the waterfront's marker and out again: the mission screen comes up.
bool EnterMission(host::Engine& engine) {
  host::SceneObject* car = ChosenCar(engine);
  host::SceneObject* marker = engine.FindObject(start_mission::kMarkerName);
  if (car == nullptr || marker == nullptr) return false;
  car->SetPosition(marker->position());
  RunFrames(engine, 3);
  car->SetPosition(marker->position() + host::Vec3{0, 0, -20});
  RunFrames(engine, 10);
  // The mission screen brings an interstitial up when one has loaded.
  return CloseAdCard(engine) && Shown(engine, "Canvas/MissionScreen");
}

// Starts the mission and drives through its first gates with the clock running.
bool RunMission(host::Engine& engine) {
  if (!EnterMission(engine)) return false;
  if (!PressButton(engine, "Canvas/MissionScreen/Back waterfront/Start")) return false;
  RunFrames(engine, 2);
  host::SceneObject* course = engine.FindByPath("World/Course waterfront");
  host::SceneObject* car = ChosenCar(engine);
  for (int gate = 0; gate < 3 && course != nullptr; ++gate)
    for (host::SceneObject* child : course->children())
      if (child->activeFlag() && child->name() != "finish") {
        car->SetPosition(child->position());
        RunFrames(engine, 3);
        break;
      }
  RunFrames(engine, 90);
  return Shown(engine, "Canvas/CountDown");
}

// Drives the waterfront mission through every gate to its finish: the completion panel with the
// run's time, its best and NEW BEST.
bool CompleteMission(host::Engine& engine) {
  if (!EnterMission(engine)) return false;
  if (!PressButton(engine, "Canvas/MissionScreen/Back waterfront/Start")) return false;
  RunFrames(engine, 2);
  host::SceneObject* course = engine.FindByPath("World/Course waterfront");
  host::SceneObject* car = ChosenCar(engine);
  if (course == nullptr || car == nullptr) return false;
  for (int step = 0; step < 400 && !Shown(engine, "Canvas/MissionScreen/Complete"); ++step) {
    for (host::SceneObject* child : course->children())
      if (child->activeFlag()) {
        car->SetPosition(child->position());
        break;
      }
    RunFrames(engine, 3);
  }
  RunFrames(engine, 10);
  // The last gate asks for an interstitial.
  return CloseAdCard(engine) && Shown(engine, "Canvas/MissionScreen/Complete");
}

// Races the drag strip to the flag, shifting up near the end of each gear.
bool FinishRace(host::Engine& engine) {
  auto* controller = engine.FindFirst<CarControllerPlayer>();
  if (controller == nullptr) return false;
  Gearbox* gearbox = controller->object().Get<Gearbox>();
  Tachometer* tacho = controller->object().Get<Tachometer>();
  std::string up = std::string(kDragCanvasName) + "/" + kGearUpButtonPath;
  std::string nitro = std::string(kDragCanvasName) + "/" + kNitroButtonPath;
  bool nitro_fired = false;
  for (int frame = 0;
       frame < 60 * 120 && !Shown(engine, std::string(kDragCanvasName) + "/" + kGameOverPanelPath);
       ++frame) {
    RunFrames(engine, 1);
    if (!controller->enabled() || gearbox == nullptr || tacho == nullptr) continue;
    float speed = controller->GetCurrentSpeed();
    if (gearbox->currentTransfer < Gearbox::MAX_TRANSFER &&
        tacho->GetArrowAngle(gearbox->maxTransferSpeed, speed) <= tacho->GetMaxAngle() + 8)
      PressButton(engine, up, 1);
    if (!nitro_fired && gearbox->currentTransfer == 3) {
      nitro_fired = true;
      PressButton(engine, nitro, 2);
    }
  }
  RunFrames(engine, 30);
  return Shown(engine, std::string(kDragCanvasName) + "/" + kGameOverPanelPath);
}

// Taps the pause button once the start-up turn is done; the pause puts an interstitial up
// when one has loaded.
bool PauseTheGame(host::Engine& engine) {
  const std::string button = "Canvas/PauseButton";
  if (!Until(
          engine, [&] { return Shown(engine, button); }, 600))
    return false;
  RunFrames(engine, 60);
  if (!PressButton(engine, button)) return false;
  RunFrames(engine, 1);
  return true;
}

// The interstitial over the paused open world, its close button up.
bool ShowInterstitial(host::Engine& engine) {
  if (!Until(
          engine,
          [&] {
            return AdManager::Current() && AdManager::Current()->interstitial &&
                   AdManager::Current()->interstitial->IsLoaded();
          },
          60 * 60))
    return false;
  if (!PauseTheGame(engine)) return false;
  const bool up = Until(
      engine,
      [&] {
        return CardUp(engine) == host::AdScreen::Card::kInterstitial &&
               engine.Get<host::Ads>().screen().closeButton;
      },
      60 * 30);
  RunFrames(engine, 2);
  return up;
}

// The pause panel, slid in over the dimmed game, the interstitial it brought closed.
bool ShowPause(host::Engine& engine) {
  if (!ShowInterstitial(engine) || !CloseAdCard(engine)) return false;
  RunFrames(engine, 60);
  return CardUp(engine) == host::AdScreen::Card::kNone && Shown(engine, "Canvas/PausePanel");
}

// The garage's options screen, opened by its settings button.
bool ShowOptions(host::Engine& engine) {
  RunFrames(engine, 30);
  if (!PressButton(engine, std::string(garage::kSettingsButton))) return false;
  RunFrames(engine, 2);
  return Shown(engine, garage::kOptionsScreen);
}

}  // namespace

const std::vector<ScreenMoment>& ScreenMoments() {
  static const std::vector<ScreenMoment> moments = {
      {"mission", "the open world's mission screen, the car in the waterfront's marker",
       kOpenWorldScene, EnterMission},
      {"mission-run", "the waterfront mission under way: its clock and checkpoint counter",
       kOpenWorldScene, RunMission},
      {"complete", "the waterfront mission driven to its finish: the completion panel",
       kOpenWorldScene, CompleteMission},
      {"finish", "the drag race run to the flag: the finish panel", kDragRaceScene, FinishRace},
      {"pause", "the open world paused: the pause panel over the dimmed game", kOpenWorldScene,
       ShowPause},
      {"options", "the garage's options screen, opened by its settings button", kGarageScene,
       ShowOptions},
      {"interstitial", "the interstitial card the pause brings up, its close button shown",
       kOpenWorldScene, ShowInterstitial},
  };
  return moments;
}

}  // namespace content
