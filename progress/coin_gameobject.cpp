#include "progress/coin_gameobject.h"

#include "progress/coin_manager_script.h"
#include "progress/format.h"
#include "vehicle/graph_overlay.h"

void coin_gameobject::onStart() {
  coinText->text = progress::CoinLabel(Coin_manager_script::coin_spe);
}

void coin_gameobject::onFrame() {
  zahl = progress::RoundHalfEven(GraphOverlay::gesamt_meter, 2);
  km_text->text = progress::ShortDecimalText(zahl) + " KM";
  // One payment per frame; a bigger jump pays on over the next frames.
  if (zahl >= i) {
    engine().log().Info("hallo");
    i = i + 1;
    coin_active();
  }
  if (challange1) {
    challange1_active();
    challange1 = false;
  }
}

void coin_gameobject::coin_active() {
  Coin_manager_script::AddCoins(engine().preferences(), 100);
  coinText->text = progress::CoinLabel(Coin_manager_script::coin_spe);
}

void coin_gameobject::challange1_active() {
  Coin_manager_script::AddCoins(engine().preferences(), 5000);
  coinText->text = progress::CoinLabel(Coin_manager_script::coin_spe);
}
