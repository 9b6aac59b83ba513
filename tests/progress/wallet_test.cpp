/*
 * Checks number formatting first, then how the garage wallet and the in-world coin counter load,
 * earn, spend and store coins. Both scripts work on the static balance coin_spe and the "save"
 * key, so coins paid by one can be spent through the other, whichever starts first. Purchases take
 * the car and its price from static members of car_select, which the tests set by hand instead of
 * building a shop. A stored balance has to be in place before the frame in which a script starts,
 * because it is loaded there.
 */
#include <limits>

#include "host/ui.h"
#include "host_fixture.h"
#include "progress/car_select.h"
#include "progress/coin_gameobject.h"
#include "progress/coin_manager_script.h"
#include "shared/format.h"
#include "shared/state.h"

namespace {

TEST(Format, RoundsHalvesToEvenAndWritesLabels) {
  // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. -0.4 rounds to a negative
  // zero and must still be written without a minus sign.
  struct Case {
    double value;
    const char* whole;
  } cases[] = {{0.5, "0"}, {1.5, "2"}, {2.5, "2"}, {-0.4, "0"}, {-2.5, "-2"}, {19.51, "20"}};
  for (const auto& c : cases) EXPECT_EQ(shared::WholeNumberText(c.value), c.whole) << c.value;
  EXPECT_EQ(shared::CoinLabel(0), "   0");
  EXPECT_EQ(shared::CoinLabel(1200), "   1200");
  // 0.996 rounds to 1.00 and 0.994 to 0.99; the text then drops trailing zeros, which leaves "1".
  EXPECT_EQ(shared::ShortDecimalText(shared::RoundHalfEven(0.996, 2)), "1");
  EXPECT_EQ(shared::ShortDecimalText(shared::RoundHalfEven(0.994, 2)), "0.99");
  EXPECT_EQ(shared::ShortDecimalText(2.5), "2.5");
}

class WalletTest : public test::HostTest {
 protected:
  // Each call adds another wallet with its own label and steps a frame so that it loads. The lock
  // and the button are separate objects here, so a test can see that each of them is hidden.
  Coin_manager_script& Wallet() {
    auto& o = Object("wallet");
    auto& w = o.Add<Coin_manager_script>();
    w.coinText = Object("label").Add<host::Text>();
    w.unlock1 = Object("unlock");
    w.buy_it_button = Object("buy");
    Frames(1);
    return w;
  }
  const std::string& Label(Coin_manager_script& w) { return w.coinText->text; }
};

TEST_F(WalletTest, LoadsTheBalanceWhenFirstEnabled) {
  auto& fresh = Wallet();
  EXPECT_EQ(Coin_manager_script::coin_spe, 0);
  EXPECT_EQ(Label(fresh), "   0");
  // The first wallet found no key and loaded 0. The second must read the store again instead of
  // keeping the balance already in memory.
  engine->preferences().SetInt("save", 4321);
  auto& w = Wallet();
  EXPECT_EQ(Label(w), "   4321");
}

TEST_F(WalletTest, PurchaseWithExactPriceAndOneCoinShort) {
  engine->preferences().SetInt("save", 120000);
  auto& w = Wallet();
  // Index 1 selects the key "car2".
  car_select::j = 1;
  car_select::car_money_cost = 120001;
  w.coin_manager();  // one coin short: nothing at all
  EXPECT_EQ(Coin_manager_script::coin_spe, 120000);
  EXPECT_FALSE(engine->preferences().HasKey("car2"));
  EXPECT_TRUE(log->lines().empty());
  EXPECT_TRUE(w.buy_it_button->activeFlag());

  car_select::car_money_cost = 120000;
  w.coin_manager();
  EXPECT_EQ(Coin_manager_script::coin_spe, 0);
  EXPECT_EQ(engine->preferences().GetInt("save"), 0);
  EXPECT_EQ(engine->preferences().GetInt("car2"), 1);
  EXPECT_EQ(car_select::carb1b, 1);
  EXPECT_EQ(Label(w), "   0");
  // The new balance is logged first, then the line that the other indices log too.
  EXPECT_EQ(Debugs(), (std::vector<std::string>{"0coins", "hallo"}));
  EXPECT_FALSE(w.unlock1->activeFlag());
  EXPECT_FALSE(w.buy_it_button->activeFlag());
}

TEST_F(WalletTest, EachIndexWritesItsKeyAndOnlyIndexOneLogsTheBalance) {
  const char* keys[5] = {"car1", "car2", "car3", "car4", "car5"};
  for (int index = 0; index < 5; ++index) {
    // Refilled on each pass, since the previous purchase left 900. It must come before Wallet(),
    // which loads the balance.
    engine->preferences().SetInt("save", 1000);
    auto& w = Wallet();
    // Drops earlier lines so that the count below covers this purchase alone.
    log->Clear();
    car_select::j = index;
    car_select::car_money_cost = 100;
    w.coin_manager();
    EXPECT_EQ(engine->preferences().GetInt(keys[index]), 1) << index;
    EXPECT_EQ(Debugs().size(), index == 1 ? 2u : 1u) << index;
    // Buying index 0 leaves the button visible; the other four hide it.
    EXPECT_EQ(w.buy_it_button->activeFlag(), index == 0) << index;
  }
}

TEST_F(WalletTest, AddingCoinsStopsAtTheLargestBalance) {
  // Only 50 coins fit below the largest int, so adding 100 would overflow. The sum must stop at
  // the limit, both in the result and in the store.
  engine->preferences().SetInt("save", std::numeric_limits<int>::max() - 50);
  EXPECT_EQ(Coin_manager_script::AddCoins(engine->preferences(), 100),
            std::numeric_limits<int>::max());
  EXPECT_EQ(engine->preferences().GetInt("save"), std::numeric_limits<int>::max());
}

TEST_F(WalletTest, CoinCounterPaysDistanceOnePaymentPerFrameAndTheBonusOnce) {
  auto& o = Object("counter");
  auto& c = o.Add<coin_gameobject>();
  c.coinText = Object("coins").Add<host::Text>();
  c.km_text = Object("km").Add<host::Text>();
  // Half a kilometre is shown but earns nothing yet.
  shared::GraphOverlay::gesamt_meter = 0.5f;
  Frames(1);
  EXPECT_EQ(c.km_text->text, "0.5 KM");
  // Three whole kilometres are owed at once but paid one per frame: 100 after this frame, 300
  // after two more, and nothing in the fourth.
  shared::GraphOverlay::gesamt_meter = 3.2f;
  Frames(1);
  EXPECT_EQ(Coin_manager_script::coin_spe, 100);
  Frames(2);
  EXPECT_EQ(Coin_manager_script::coin_spe, 300);
  Frames(1);
  EXPECT_EQ(Coin_manager_script::coin_spe, 300);
  // The bonus is 5000, so 300 becomes 5300; the second frame shows that it is not paid again.
  coin_gameobject::challange1 = true;
  Frames(2);
  EXPECT_EQ(Coin_manager_script::coin_spe, 5300);
  EXPECT_EQ(engine->preferences().GetInt("save"), 5300);
  EXPECT_EQ(c.coinText->text, "   5300");
  EXPECT_EQ(log->Count("hallo"), 3);
}

class StartAnywhereTest : public WalletTest {
 protected:
  // Steps no frame, unlike Wallet(), so the caller can still set flags before the counter starts.
  coin_gameobject& Counter() {
    auto& c = Object("counter").Add<coin_gameobject>();
    c.coinText = Object("coins").Add<host::Text>();
    c.km_text = Object("km").Add<host::Text>();
    return c;
  }
};

// A game started in the open world (or a free mode) pays into the stored balance, not into 0.
TEST_F(StartAnywhereTest, TheInWorldCounterPaysIntoTheStoredBalance) {
  engine->preferences().SetInt("save", 123456);
  auto& c = Counter();
  Frames(1);
  EXPECT_EQ(c.coinText->text, "   123456");
  // Adds the 5000 bonus: 123456 becomes 128456.
  coin_gameobject::challange1 = true;
  Frames(1);
  EXPECT_EQ(engine->preferences().GetInt("save"), 128456);
  // The garage entered later shows the same coins, and a purchase spends from them.
  auto& w = Wallet();
  EXPECT_EQ(Label(w), "   128456");
  // Index 2 at 100000 leaves 28456 of the 128456 coins.
  car_select::j = 2;
  car_select::car_money_cost = 100000;
  w.coin_manager();
  EXPECT_EQ(engine->preferences().GetInt("save"), 28456);
}

TEST_F(StartAnywhereTest, CoinsPaidBeforeAnyCounterStartsAddToTheStoredBalance) {
  engine->preferences().SetInt("save", 400);
  // No script has started, so nothing has loaded the balance into memory. AddCoins has to fetch
  // the 400 itself, or the store would end at 100.
  EXPECT_EQ(Coin_manager_script::AddCoins(engine->preferences(), 100), 500);
  EXPECT_EQ(engine->preferences().GetInt("save"), 500);
}

TEST_F(StartAnywhereTest, ABalanceOfTheOtherKindIsNeverWrittenOver) {
  struct Case {
    const char* what;
    bool garage_first;
  } cases[] = {{"open world first", false}, {"garage first", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs fresh statics and a fresh store, or the first would decide what the second
    // sees.
    host::ResetProcessState();
    engine->SetPreferences(std::make_unique<host::MemoryPreferences>());
    engine->preferences().SetFloat("save", 250000.0f);
    if (c.garage_first) {
      auto& w = Wallet();
      car_select::j = 0;
      car_select::car_money_cost = 0;
      w.coin_manager();  // a free car: the balance is "written" unchanged
    }
    Counter();
    coin_gameobject::challange1 = true;
    Frames(2);
    // The float is not taken as a balance: coins count up from 0 in memory, and the stored 250000
    // stays untouched.
    EXPECT_EQ(Coin_manager_script::coin_spe, 5000);
    EXPECT_EQ(engine->preferences().GetFloat("save"), 250000.0f);
    // The fallback of -1 tells a missing integer from a stored 0.
    EXPECT_EQ(engine->preferences().GetInt("save", -1), -1);
  }
}

}  // namespace
