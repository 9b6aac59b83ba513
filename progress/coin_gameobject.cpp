/*
 * Turns distance driven into coins: it compares the rounded distance with a rising threshold once
 * a frame, and pays that and the challenge bonus through the shared wallet before redrawing the
 * label.
 */
#include "progress/coin_gameobject.h"

#include "progress/coin_manager_script.h"
#include "shared/format.h"
#include "shared/state.h"

void coin_gameobject::onStart() {
  Coin_manager_script::ReadBalanceOnce(engine().preferences());
  coinText->text = shared::CoinLabel(Coin_manager_script::coin_spe);
}

void coin_gameobject::onFrame() {
  // Rounded before the test below, so 0.996 already counts as 1 and pays the first 100 coins.
  zahl = shared::RoundHalfEven(shared::GraphOverlay::gesamt_meter, 2);
  km_text->text = shared::ShortDecimalText(zahl) + " KM";
  // One payment per frame; a bigger jump pays on over the next frames.
  if (zahl >= i) {
    engine().log().Debug("hallo");
    i = i + 1;
    coin_active();
  }
  if (challange1) {
    challange1_active();
    // Cleared after paying, so a raised flag pays once.
    challange1 = false;
  }
}

void coin_gameobject::coin_active() {
  Coin_manager_script::AddCoins(engine().preferences(), 100);
  coinText->text = shared::CoinLabel(Coin_manager_script::coin_spe);
}

void coin_gameobject::challange1_active() {
  Coin_manager_script::AddCoins(engine().preferences(), 5000);
  coinText->text = shared::CoinLabel(Coin_manager_script::coin_spe);
}
