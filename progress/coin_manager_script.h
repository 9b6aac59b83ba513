#pragma once

#include <string>

#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/state.h"

// The wallet: the coin balance of the whole game and the purchase of the car the shop shows.
class Coin_manager_script : public host::Behaviour, public shared::Coin_manager_script {
 public:
  SCENE_REF(host::Text, coinText);
  SCENE_OBJECT(unlock1);
  SCENE_OBJECT(buy_it_button);

  void onStart() override;
  // Buys car car_select::j for car_select::car_money_cost when the balance covers it.
  void coin_manager();

  // Adds `coins` to the balance, stopping at the largest balance the store can hold rather
  // than wrapping to a negative one, and saves it under "save". Returns the new balance.
  static int AddCoins(host::PreferenceStore& store, int coins);

  // The balance from "save", read by the first of the wallet and the in-world coin counter to
  // start, so that a game that starts anywhere but the garage adds to the stored coins and not
  // to 0. A "save" that holds a float is the store's to report; it is never written over.
  static void ReadBalance(host::PreferenceStore& store);
  // ReadBalance unless the balance was read already in this process.
  static void ReadBalanceOnce(host::PreferenceStore& store);

 private:
  static void SaveBalance(host::PreferenceStore& store);
  static inline host::Static<bool> balance_read{false};
  // "save" holds a value the wallet can't read: this run's coins stay in memory.
  static inline host::Static<bool> balance_unreadable{false};
};

// Preference keys of the player's progress.
namespace progress {
inline constexpr const char* kBalanceKey = "save";
// Owned flags of car indices 0 to 4.
inline constexpr const char* kCarKeys[5] = {"car1", "car2", "car3", "car4", "car5"};
}  // namespace progress
