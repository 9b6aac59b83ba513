/*
 * Buys a car by pressing the garage's own buttons, then judges the outcome from what was saved.
 * RunGarageAutoplay first calls Run, which refuses a store that already holds a balance or a car
 * key, seeds the coins, loads the scene and presses arrows, buy and drive in turn. Verdict follows
 * only when each press worked, and compares the store and the active scene with the expected end.
 * The Describe methods write to the log and do not decide the result.
 */
#include "play/autoplay_garage.h"

#include <string>

#include "content/models/car_model.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "host/ui.h"
#include "play/autoplay.h"
#include "play/press_button.h"
#include "progress/car_select.h"
#include "progress/coin_manager_script.h"
#include "vehicle/car_switcher.h"

namespace content {
namespace {

// 200000 less the 120000 of car 1 leaves the 80000 of kBalanceAfterPurchase, so a change to one
// figure needs a change to the other.
constexpr int kStartingCoins = 200000;
constexpr int kCarToBuy = 1;
constexpr int kBalanceAfterPurchase = 80000;  // car 1 costs 120000
// Past the menu's half-second start and its 0.1 s slides.
constexpr int kSettleFrames = 45;

class GarageDriver {
 public:
  explicit GarageDriver(host::Engine& engine) : engine_(engine) {}

  void Say(const std::string& line) { content::Say(engine_, line); }

  host::SceneObject* Canvas() const { return engine_.FindObject("Canvas"); }

  // Takes a path relative to the Canvas and gives null when either the Canvas or the object is
  // missing.
  host::SceneObject* Part(const char* path) const {
    host::SceneObject* canvas = Canvas();
    return canvas ? canvas->Find(path) : nullptr;
  }

  bool Shown(const char* path) const {
    host::SceneObject* o = Part(path);
    return o != nullptr && o->activeInScene();
  }

  // Taps the button at `path` where the screen shows it, as the player does.
  bool Press(const char* path, const std::string& what) {
    host::SceneObject* object = Part(path);
    host::Button* button = object ? object->Get<host::Button>() : nullptr;
    if (button == nullptr || !object->activeInScene()) {
      engine_.log().Error("autoplay: the garage has no " + what + " to press (" + path + ")");
      return false;
    }
    Say("pressing the " + what);
    if (!PressButton(engine_, std::string("Canvas/") + path)) return false;
    // The tap is clicked in the next frame, so without this one the caller would go on with the
    // old screen.
    RunFrames(engine_, 1);
    return true;
  }

  void DescribeShop() {
    std::string line = "car " + std::to_string(car_select::j) + " shown";
    if (Shown(garage::kPriceBox)) {
      auto* cost = Part(garage::kCostText)->Get<host::Text>();
      line += ", price box '" + cost->text + "'";
    } else {
      line += ", no price box";
    }
    line += Shown(garage::kBuyButton) ? ", lock overlay up" : ", owned";
    line += "; car to drive " + std::to_string(CarSwitcher::car_richtig_anzahl);
    Say(line);
  }

  void DescribeWallet() {
    auto* label = Part(garage::kCoinText)->Get<host::Text>();
    Say("coin label '" + label->text + "', \"save\" " +
        std::to_string(engine_.preferences().GetInt(progress::kBalanceKey)));
  }

  bool Run() {
    host::PreferenceStore& store = engine_.preferences();
    // Seeding coins into a store with a player's progress would overwrite it.
    if (store.HasKey(progress::kBalanceKey)) {
      engine_.log().Error(
          "autoplay: the preference store already holds a balance; the garage "
          "autoplay needs a fresh store");
      return false;
    }
    // A car key left from earlier could make Verdict see car 1 as owned without a purchase.
    for (const char* key : progress::kCarKeys) {
      if (store.HasKey(key)) {
        engine_.log().Error(std::string("autoplay: the preference store already holds \"") + key +
                            "\"; the garage autoplay needs a fresh store");
        return false;
      }
    }
    // Seeded before the scene loads, so the garage comes up with these coins.
    store.SetInt(progress::kBalanceKey, kStartingCoins);
    Say("fresh store with " + std::to_string(kStartingCoins) + " coins; entering the garage");
    engine_.LoadScene(kGarageScene);
    RunFrames(engine_, kSettleFrames);
    if (Canvas() == nullptr) {
      engine_.log().Error("autoplay: the garage scene did not build");
      return false;
    }
    DescribeWallet();

    // Stops as soon as car 1 is selected: from car 0, at one car per press, that is a single
    // press. The limit of five keeps a selection that does not arrive from looping forever.
    for (int presses = 0; car_select::j != kCarToBuy && presses < 5; ++presses)
      if (!Press(garage::kRightArrow, "right arrow")) return false;
    DescribeShop();
    if (!Press(garage::kBuyButton, "buy button")) return false;
    DescribeWallet();
    // One step away and one back, so car 1 is selected again when the drive button is pressed.
    if (!Press(garage::kRightArrow, "right arrow")) return false;
    DescribeShop();
    if (!Press(garage::kLeftArrow, "left arrow")) return false;
    DescribeShop();
    if (!Press(garage::kDriveButton, "drive button")) return false;
    RunFrames(engine_, 1);
    return true;
  }

  int Verdict() {
    host::PreferenceStore& store = engine_.preferences();
    const int owned = store.GetInt(progress::kCarKeys[kCarToBuy]);
    const int balance = store.GetInt(progress::kBalanceKey);
    const int scene = engine_.activeSceneIndex();
    Say(std::string("\"") + progress::kCarKeys[kCarToBuy] + "\" " + std::to_string(owned) +
        ", \"save\" " + std::to_string(balance) + ", scene " + std::to_string(scene) + " ('" +
        engine_.activeSceneName() + "')");
    // Looked up for the log alone; the exit status rests on the three values tested below.
    if (scene == kOpenWorldScene) {
      host::SceneObject* car = engine_.FindObject(kPlayerCarNames[kCarToBuy]);
      Say(std::string("open world car '") + kPlayerCarNames[kCarToBuy] + "' " +
          (car != nullptr ? "active" : "not active"));
    }
    // All three are needed: 80000 coins with the garage still active, for example, means the
    // purchase went through but the drive button did not.
    const bool reached = owned == 1 && balance == kBalanceAfterPurchase && scene == kOpenWorldScene;
    Say(reached ? "done: car 1 bought and driven" : "failed");
    return reached ? 0 : 1;
  }

 private:
  host::Engine& engine_;
};

}  // namespace

int RunGarageAutoplay(host::Engine& engine) {
  GarageDriver driver(engine);
  if (!driver.Run()) {
    driver.Say("failed");
    return 1;
  }
  return driver.Verdict();
}

}  // namespace content
