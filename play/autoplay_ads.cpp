/*
 * Plays the game through its ads without a player and checks what appears: the garage banner and
 * rewarded video, the coins that video pays, a new request after a failed interstitial load, and
 * the interstitials at a mission's start and time-out. The stages depend on each other. Garage
 * earns the bonus that Drive sees paid, and Drive loads the open world in which Retry and Mission
 * then play. A stage that returns false ends the run, and the exit status also depends on
 * failures() being zero.
 */
#include "play/autoplay_ads.h"

#include <string>

#include "content/models/car_model.h"
#include "content/scenes/front_end.h"
#include "content/scenes/garage_front_end.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "frontend/ad_manager.h"
#include "frontend/pause_menu_controller.h"
#include "missions/start_mission.h"
#include "play/autoplay_front_end.h"
#include "progress/coin_gameobject.h"
#include "progress/coin_manager_script.h"
#include "shared/format.h"

namespace content {
namespace {

class AdsDriver : public FrontEndDriver {
 public:
  explicit AdsDriver(host::Engine& engine) : FrontEndDriver(engine), log_(engine.log()) {}

  // Counts rewards from the captured log; rfind with position 0 matches only lines that start with
  // the text. The count is never reset, so Garage can expect 0 during the video and exactly 1
  // after it.
  int Rewards() const {
    int n = 0;
    for (const auto& line : log_.lines())
      if (line.text.rfind("User rewarded with: ", 0) == 0) ++n;
    return n;
  }

  // Tests each pointer first, so it can be polled while there is no manager or no reward ad yet.
  static bool VideoReady() {
    AdManager* ads = AdManager::Current();
    return ads != nullptr && ads->reward != nullptr && ads->reward->IsLoaded();
  }

  bool Garage() {
    engine().LoadScene(kGarageScene);
    Frames(45);
    Check(screen().banner, "garage: a banner strip is up at the bottom");
    // A video load that finds no ad is not asked again until the next garage visit.
    bool ready = Until(VideoReady, 5);
    // The load above was visit 1, so this makes at most ten visits and stops at the first one with
    // a video.
    for (int visit = 2; !ready && visit <= 10; ++visit) {
      Say("no video yet; entering the garage again (visit " + std::to_string(visit) + ")");
      engine().LoadScene(kGarageScene);
      ready = Until(VideoReady, 5);
    }
    if (!Check(ready, "garage: a rewarded video loaded")) return false;
    Press(garage::kVideoButton);
    Check(screen().card == host::AdScreen::Card::kRewardedVideo,
          "garage: the video button put the video card up");
    Say("video countdown " + shared::WholeNumberText(screen().countdown) + " s");
    // Must stay shorter than the video, since the next check expects no reward yet.
    Frames(60 * 5);
    Check(Rewards() == 0 && !coin_gameobject::challange1,
          "garage: no reward before the video has run to its end (" +
              shared::WholeNumberText(screen().countdown) + " s left)");
    Until([&] { return Rewards() > 0; }, 30);
    Check(Rewards() == 1 && coin_gameobject::challange1 && screen().countdown == 0,
          "garage: watched to the end, the video paid once and the bonus is due");
    Check(CloseCard(), "garage: the video card closed");
    return true;
  }

  bool Drive() {
    // Read before the tap, because the payment comes with the new scene's first frame. From 1200
    // coins, both the balance and the saved value must come to 6200.
    int before = Coin_manager_script::coin_spe;
    Press(std::string("Canvas/") + garage::kDriveButton);
    Frames(1);  // the tap's frame loads the open world; this is the open world's first frame
    Say("scene " + std::to_string(engine().activeSceneIndex()) + ", balance " +
        std::to_string(Coin_manager_script::coin_spe));
    return Check(engine().activeSceneIndex() == kOpenWorldScene &&
                     Coin_manager_script::coin_spe == before + 5000 &&
                     engine().preferences().GetInt("save") == before + 5000 &&
                     !coin_gameobject::challange1,
                 "open world: its first frame paid the 5000 coins and saved them");
  }

  bool Mission() {
    host::SceneObject* car = engine().FindObject(kPlayerCarNames[0]);
    host::SceneObject* marker = engine().FindObject(start_mission::kMarkerName);
    if (!Check(car && marker, "open world: the car and the waterfront marker are there"))
      return false;
    Check(InterstitialReady(), "open world: an interstitial loaded");
    int cards = cardsShown();
    // Putting the car on the marker makes the contact that runs the mission's Entry, which asks
    // for the interstitial.
    car->SetPosition(marker->position());
    Frames(3);
    car->SetPosition(marker->position() + host::Vec3{0, 0, -20});
    Frames(3);
    Check(cardsShown() == cards + 1 && screen().card == host::AdScreen::Card::kInterstitial,
          "mission start: an interstitial came up");
    CloseCard();
    Press("Canvas/MissionScreen/Back waterfront/Start");
    Check(InterstitialReady(), "mission: the next interstitial loaded while the clock runs");
    // Counted afresh so that the time-out card is told apart from the one at the start.
    cards = cardsShown();
    // Nothing drives the car, so the wait lasts until the clock runs out and FailRun clears
    // time_bool.
    Until([] { return !start_mission::time_bool; }, 40);
    Check(cardsShown() == cards + 1 && screen().card == host::AdScreen::Card::kInterstitial,
          "mission time-out: an interstitial came up");
    CloseCard();
    return true;
  }

  bool Retry() {
    // Keep playing (pause, close the ad, resume) until one interstitial load finds no ad.
    bool failed = false, replaced_inside = false;
    host::InterstitialAd* failing = nullptr;
    host::AdEvent<const std::string&>::Subscription watch;
    host::InterstitialAd* watched = nullptr;
    // Moves the subscription to the manager's current interstitial whenever that object changes.
    // Once a load has failed it stops, which keeps failing and replaced_inside as the failure left
    // them.
    auto follow = [&] {
      AdManager* ads = AdManager::Current();
      if (failed || ads == nullptr || ads->interstitial.get() == watched) return;
      watched = ads->interstitial.get();
      // Takes watched by value, so the handler keeps the ad it was made for even after the outer
      // variable moves on.
      watch = watched->failedToLoad.Subscribe([&, watched](const std::string& reason) {
        failed = true;
        failing = watched;
        // The manager heard it first: it must not have asked again inside this call.
        replaced_inside = AdManager::Current()->interstitial.get() != watched;
        Say("an interstitial load failed (" + reason + ")");
      });
    };
    // Called once at once for the interstitial already there, then after each frame for its
    // successors.
    follow();
    afterEachFrame = follow;
    for (int round = 0; round < 60 && !failed; ++round) {
      Until([&] { return failed || AdManager::Current()->interstitial->IsLoaded(); }, 5);
      if (failed) break;
      Press("Canvas/PauseButton");
      CloseCard();
      Press(std::string("Canvas/") + pause_menu::kResumeButton);
    }
    // The hook refers to this method's locals, so it must be gone before they are.
    afterEachFrame = nullptr;
    if (!Check(failed, "an interstitial load failed while playing")) return false;
    watch.Cancel();
    Check(!replaced_inside, "the failed load was not asked again inside the failing call");
    // The failing pointer is only compared, not followed, as the manager may have dropped that ad
    // by now.
    bool asked = Until([&] { return AdManager::Current()->interstitial.get() != failing; }, 2);
    return Check(asked, "the failed load was answered by a new request within the next frames");
  }

 private:
  host::LogCapture log_;
};

}  // namespace

int RunAdsAutoplay(host::Engine& engine) {
  AdsDriver driver(engine);
  bool ok = driver.Garage() && driver.Drive() && driver.Retry() && driver.Mission();
  // Some checks above do not stop their stage, so their failures are brought into the result here.
  ok = ok && driver.failures() == 0;
  driver.Say(ok ? "done: banner, interstitials, rewarded video and retry all showed" : "failed");
  return ok ? 0 : 1;
}

}  // namespace content
