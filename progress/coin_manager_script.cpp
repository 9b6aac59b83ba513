/*
 * Keeps one coin balance in memory for the whole process and mirrors it to the preference store.
 * Reading first probes whether the stored value is an int; if it isn't, saving is skipped.
 * Payments and purchases both change the balance in memory, then save it.
 */
#include "progress/coin_manager_script.h"

#include <algorithm>
#include <limits>

#include "progress/car_select.h"
#include "shared/format.h"

void Coin_manager_script::onStart() {
  ReadBalance(engine().preferences());
  coinText->text = shared::CoinLabel(coin_spe);
}

void Coin_manager_script::ReadBalance(host::PreferenceStore& store) {
  // Taken before the flag is set: with an unreadable value the first read zeroes the balance,
  // while a later one keeps the coins earned since.
  const bool first = !balance_read;
  balance_read = true;
  // A key of the other kind reads as each fallback in turn.
  balance_unreadable = store.HasKey(progress::kBalanceKey) &&
                       store.GetInt(progress::kBalanceKey, 0) != store.GetInt(progress::kBalanceKey, 1);
  if (!balance_unreadable) {
    coin_spe = store.GetInt(progress::kBalanceKey);
  } else if (first) {
    coin_spe = 0;
  }
}

void Coin_manager_script::ReadBalanceOnce(host::PreferenceStore& store) {
  if (!balance_read) ReadBalance(store);
}

void Coin_manager_script::SaveBalance(host::PreferenceStore& store) {
  if (!balance_unreadable) store.SetInt(progress::kBalanceKey, coin_spe);
}

void Coin_manager_script::coin_manager() {
  // One branch per car index; an equal balance suffices; without enough coins nothing at all
  // happens.
  int index = car_select::j;
  // The index picks from two five-entry tables below, so a bad one leaves before coins are taken.
  if (index < 0 || index > 4) return;
  if (coin_spe < car_select::car_money_cost) return;
  coin_spe -= car_select::car_money_cost;
  host::PreferenceStore& store = engine().preferences();
  SaveBalance(store);
  if (index == 1) engine().log().Debug(std::to_string(coin_spe) + "coins");
  coinText->text = shared::CoinLabel(coin_spe);

  host::Static<int>* owned[5] = {&car_select::carbb, &car_select::carb1b, &car_select::carb2b,
                                 &car_select::carb3b, &car_select::carb4b};
  *owned[index] = 1;
  store.SetInt(progress::kCarKeys[index], 1);
  unlock1->SetActiveFlag(false);
  if (index != 0) buy_it_button->SetActiveFlag(false);
  engine().log().Debug("hallo");
}

int Coin_manager_script::AddCoins(host::PreferenceStore& store, int coins) {
  ReadBalanceOnce(store);
  // Summed in a wider type so the cap comes before narrowing: 2147483600 + 100 ends as 2147483647.
  long long sum = static_cast<long long>(coin_spe) + coins;
  sum = std::min<long long>(sum, std::numeric_limits<int>::max());
  coin_spe = static_cast<int>(sum);
  SaveBalance(store);
  return coin_spe;
}
