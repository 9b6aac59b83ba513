#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/state.h"

// The open world's coin counter: pays 100 coins per unit of distance and the 5000-coin bonus.
class coin_gameobject : public host::Behaviour, public shared::coin_gameobject {
 public:
  SCENE_REF(host::Text, coinText);
  SCENE_REF(host::Text, km_text);
  double zahl = 0;  // the distance, rounded to two decimals
  int i = 1;        // distance at which the next 100 coins are paid

  void onStart() override;
  void onFrame() override;
  void coin_active();
  void challange1_active();
};
