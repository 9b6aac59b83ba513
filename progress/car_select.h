#pragma once

#include <vector>

#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"
#include "shared/state.h"

// The garage's car shop: the car shown, its price and which cars are owned. Browsing also
// picks the car the open world puts the player in.
class car_select : public host::Behaviour, public shared::car_select {
 public:
  std::vector<int> values;  // unused
  int i = 0;                // unused

  // Display models of cars 0 to 4; exactly the one of `j` is shown after browsing.
  SCENE_OBJECT(car);
  SCENE_OBJECT(car1);
  SCENE_OBJECT(car2);
  SCENE_OBJECT(car3);
  SCENE_OBJECT(car4);

  // Owned flags of cars 1 to 4 as the shop last showed them (car 0: `carb`).
  static inline host::Static<int> carb1{0}, carb2{0}, carb3{1}, carb4{0};
  // Unused.
  static inline host::Static<bool> car_bool{false}, car_bool1{false}, car_bool2{false},
      car_bool3{false}, car_bool4{false};

  SCENE_REF(host::Text, costText1);
  SCENE_OBJECT(price_box);
  SCENE_OBJECT(unlock);  // the lock overlay with the buy button

  // Loads the owned flags and goes back to the first car, without touching the display.
  void onStart() override;
  // Next car, wrapping from 4 to 0.
  void right();
  // Previous car, wrapping from 0 to 4.
  void left();
  // Shows car `j` with its ownership and price, and makes it the car to drive.
  void recher();
};
