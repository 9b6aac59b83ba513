/*
 * Drives the car shop and the coin wallet together in a small hand-built scene and checks
 * browsing, prices, ownership and purchases. BuildShop wires both scripts to one unlock object;
 * the fixture's Open() then steps a frame so that their start code runs, and the tests call the
 * button methods directly. The chosen index, the price and the owned flags are static members, so
 * a purchase picks up what browsing left there. Preferences therefore have to be set before
 * Open(), and the restart test clears the statics between its two runs.
 */
#include "progress/car_select.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host_fixture.h"
#include "progress/coin_manager_script.h"
#include "shared/state.h"

namespace {

// The shop beside the wallet, as the garage lays them out: five display models, the price box
// and the lock overlay, which is also the buy button.
struct Shop {
  // Raw pointers into the engine's scene: nothing here frees them, and they are usable only while
  // that engine lives.
  car_select* shop;
  Coin_manager_script* wallet;
  host::SceneObject* models[5];
  host::SceneObject* price_box;
  host::SceneObject* unlock;
  host::Text* cost;
};

Shop BuildShop(host::Engine& engine) {
  Shop s{};
  s.shop = &engine.CreateObject("Shop").Add<car_select>();
  // Lets the loop fill five separately named fields by index. The order counts: model i must be
  // the one the shop shows when car_select::j is i.
  host::ObjectRef* fields[5] = {&s.shop->car, &s.shop->car1, &s.shop->car2, &s.shop->car3,
                                &s.shop->car4};
  for (int i = 0; i < 5; ++i) {
    s.models[i] = &engine.CreateObject("model " + std::to_string(i));
    // Model 0 alone starts active, which matches the index the shop goes back to when it starts.
    s.models[i]->SetActiveFlag(i == 0);
    *fields[i] = *s.models[i];
  }
  s.price_box = &engine.CreateObject("PriceBox");
  s.price_box->SetActiveFlag(false);
  s.cost = &engine.CreateObject("CostText", s.price_box).Add<host::Text>();
  s.unlock = &engine.CreateObject("Unlock");
  s.unlock->SetActiveFlag(false);
  s.shop->price_box = *s.price_box;
  s.shop->costText1 = *s.cost;
  s.shop->unlock = *s.unlock;

  s.wallet = &engine.CreateObject("Wallet").Add<Coin_manager_script>();
  s.wallet->coinText = engine.CreateObject("CoinText").Add<host::Text>();
  // Both wallet fields refer to the object the shop uses as its lock overlay, so a purchase that
  // hides the button also removes the lock.
  s.wallet->unlock1 = *s.unlock;
  s.wallet->buy_it_button = *s.unlock;
  return s;
}

class CarShopTest : public test::HostTest {
 protected:
  // Builds the shop on the engine's store and lets it start.
  void Open() {
    // Preferences a test needs must already be stored here, because the frame below is where the
    // scripts read them.
    s = BuildShop(*engine);
    Frames(1);
  }
  int ShownModel() const {
    // -1 means that no model is active. Once 99 is set, a further active model keeps it at 99.
    int shown = -1;
    for (int i = 0; i < 5; ++i)
      if (s.models[i]->activeFlag()) shown = shown == -1 ? i : 99;  // 99: more than one
    return shown;
  }
  // Steps right only and relies on the wrap: from 3 to 1 it passes 4 and 0. An index outside 0 to
  // 4 would never be reached and the loop would not end.
  void BrowseTo(int index) {
    while (car_select::j != index) s.shop->right();
  }

  Shop s{};
};

TEST_F(CarShopTest, StartLoadsTheOwnedFlagsAndGoesBackToTheFirstCarWithoutShowingIt) {
  engine->preferences().SetInt("car3", 1);
  engine->preferences().SetInt("car5", 1);
  // Values as an earlier visit could leave them: the start must reset j to 0 but keep the
  // published selection at 2.
  car_select::j = 3;
  shared::CarSwitcher::car_richtig_anzahl = 2;
  Open();

  EXPECT_EQ(car_select::j, 0);
  EXPECT_EQ(car_select::carbb, 0);
  EXPECT_EQ(car_select::carb1b, 0);
  // Keys count from 1 and flags from 0, so "car3" fills carb2b and "car5" fills carb4b.
  EXPECT_EQ(car_select::carb2b, 1);
  EXPECT_EQ(car_select::carb3b, 0);  // a missing key reads 0, whatever the initial value was
  EXPECT_EQ(car_select::carb4b, 1);
  EXPECT_EQ(shared::CarSwitcher::car_richtig_anzahl, 2);
  EXPECT_EQ(ShownModel(), 0);
}

TEST_F(CarShopTest, BrowsingWrapsBothWaysAndPublishesEveryStep) {
  Open();
  struct Step {
    bool right;
    int index;
  } steps[] = {{true, 1},  {true, 2},  {true, 3}, {true, 4}, {true, 0},
               {false, 4}, {false, 3}, {true, 4}, {true, 0}, {false, 4}};
  // All steps act on one shop that starts at index 0: the fifth step right wraps from 4 to 0, and
  // the first step left wraps from 0 to 4.
  for (const Step& step : steps) {
    if (step.right)
      s.shop->right();
    else
      s.shop->left();
    EXPECT_EQ(car_select::j, step.index);
    EXPECT_EQ(shared::CarSwitcher::car_richtig_anzahl, step.index);  // owned or not
    EXPECT_EQ(ShownModel(), step.index);
  }
}

// An empty store: only the starter car is owned and the last one is never offered.
TEST_F(CarShopTest, EachCarShowsItsPriceOrThatItIsOwned) {
  Open();
  struct Case {
    int index;
    bool offered;
    const char* text;
    int price;
  } cases[] = {
      {1, true, "Cost : 120000", 120000}, {2, true, "Cost : 180000", 180000},
      {3, true, "Cost : 200000", 200000}, {4, false, "Cost : --", 1000000},
      {0, false, "Cost : --", 1000000},  // owned: text and price stay as they were
  };
  // The order of the cases matters. Index 0 comes last and inherits the dashes and the 1000000
  // that index 4 has just set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    BrowseTo(c.index);
    EXPECT_EQ(s.price_box->activeFlag(), c.offered);
    EXPECT_EQ(s.unlock->activeFlag(), c.offered);
    EXPECT_EQ(s.cost->text, c.text);
    EXPECT_EQ(car_select::car_money_cost, c.price);
  }
  // The store holds no key for the starter car, yet browsing to it marks it as owned.
  EXPECT_EQ(car_select::carb, 1);
}

TEST_F(CarShopTest, AnOwnedCarKeepsThePriceOfTheLastCarForSale) {
  engine->preferences().SetInt("car4", 1);
  Open();
  s.shop->right();
  s.shop->right();  // car 2, for sale
  s.shop->right();  // car 3, owned
  EXPECT_FALSE(s.price_box->activeFlag());
  EXPECT_FALSE(s.unlock->activeFlag());
  EXPECT_EQ(car_select::carb3, 1);
  // Car 2 set 180000; showing the owned car 3 hides the box and the overlay but writes neither
  // price nor text.
  EXPECT_EQ(car_select::car_money_cost, 180000);
  EXPECT_EQ(s.cost->text, "Cost : 180000");
}

TEST_F(CarShopTest, TheLastCarOwnedShowsNoPriceAndSetsNone) {
  engine->preferences().SetInt("car5", 1);
  Open();
  s.shop->right();  // car 1: 120000
  s.shop->left();
  // Wraps from 0 to 4. Cars 0 and 4 are both owned, so the 120000 of car 1 survives, where an
  // unowned last car would have set 1000000.
  s.shop->left();  // car 4
  EXPECT_FALSE(s.price_box->activeFlag());
  EXPECT_FALSE(s.unlock->activeFlag());
  EXPECT_EQ(car_select::car_money_cost, 120000);
  EXPECT_EQ(s.cost->text, "Cost : 120000");
}

struct Purchase {
  int balance;
  // The expected outcome, not an input to the purchase.
  bool bought;
};
// GoogleTest finds this overload through the argument's type and prints the balance instead of raw
// bytes.
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.balance << " coins"; }

class CarShopPurchaseTest : public CarShopTest, public ::testing::WithParamInterface<Purchase> {};

// Car 2 costs 180000, the price the shop set: the exact price buys it, one coin short does
// not. Either way the price box stays until the player browses away and back.
TEST_P(CarShopPurchaseTest, BuyingTheCarShown) {
  const Purchase p = GetParam();
  engine->preferences().SetInt("save", p.balance);
  Open();
  // Browsing sets both the index and the price that coin_manager() works with.
  BrowseTo(2);
  s.wallet->coin_manager();

  // Testing for the key itself shows that a refused purchase stores nothing at all, not even a 0.
  EXPECT_EQ(engine->preferences().HasKey("car3"), p.bought);
  EXPECT_EQ(Coin_manager_script::coin_spe, p.bought ? 0 : p.balance);
  EXPECT_EQ(s.unlock->activeFlag(), !p.bought);
  EXPECT_TRUE(s.price_box->activeFlag());

  // Leaving car 2 and coming back makes the shop evaluate it again; this is when the price box
  // follows the new ownership.
  s.shop->right();
  s.shop->left();
  EXPECT_EQ(car_select::carb2, p.bought ? 1 : 0);
  EXPECT_EQ(s.price_box->activeFlag(), !p.bought);
  EXPECT_EQ(s.unlock->activeFlag(), !p.bought);
}

INSTANTIATE_TEST_SUITE_P(Balances, CarShopPurchaseTest,
                         ::testing::Values(Purchase{180000, true}, Purchase{179999, false}),
                         [](const auto& info) {
                           // Test name suffixes must be unique and free of spaces; the two cases
                           // differ in `bought`, so it is enough to name them.
                           return std::string(info.param.bought ? "ExactPrice" : "OneCoinShort");
                         });

// The store outlives the process; each engine here is one run of the game.
class ForwardingStore final : public host::PreferenceStore {
 public:
  // Keeps a reference, so the disk must outlive the engine that owns this object. Destroying the
  // engine then leaves the stored values in place.
  explicit ForwardingStore(host::PreferenceStore& disk) : disk_(disk) {}
  int GetInt(const std::string& key, int fallback) const override {
    return disk_.GetInt(key, fallback);
  }
  void SetInt(const std::string& key, int value) override { disk_.SetInt(key, value); }
  float GetFloat(const std::string& key, float fallback) const override {
    return disk_.GetFloat(key, fallback);
  }
  void SetFloat(const std::string& key, float value) override { disk_.SetFloat(key, value); }
  bool HasKey(const std::string& key) const override { return disk_.HasKey(key); }

 private:
  host::PreferenceStore& disk_;
};

TEST(CarShopRestart, ABoughtCarIsOwnedInTheNextRun) {
  host::MemoryPreferences disk;
  disk.SetInt("save", 150000);
  auto run = [&disk](auto&& play) {
    // Clears the static state, so the second run can learn of the car and the balance only from
    // the disk.
    host::ResetProcessState();
    host::EngineServices services;
    services.physics = std::make_unique<host::KinematicPhysics>();
    services.preferences = std::make_unique<ForwardingStore>(disk);
    host::Engine engine(std::move(services));
    Shop s = BuildShop(engine);
    // One frame starts the scripts, as Open() does in the fixture.
    engine.Step(1.0f / 60);
    play(s);
  };

  run([](Shop& s) {
    s.shop->right();
    s.wallet->coin_manager();
  });
  EXPECT_EQ(disk.GetInt("car2"), 1);
  // 150000 less the 120000 that car 1 costs.
  EXPECT_EQ(disk.GetInt("save"), 30000);

  run([](Shop& s) {
    EXPECT_EQ(car_select::carb1b, 1);
    EXPECT_EQ(Coin_manager_script::coin_spe, 30000);
    s.shop->right();
    EXPECT_FALSE(s.price_box->activeFlag());
    EXPECT_FALSE(s.unlock->activeFlag());
  });
  // Leaves no static state of these runs behind for later tests in the process.
  host::ResetProcessState();
}

}  // namespace
