#pragma once

#include <vector>

#include "host/engine.h"
#include "host/process_state.h"
#include "host/ui.h"

// The garage's car shop: the car shown, its price and which cars are owned. Browsing also
// picks the car the open world puts the player in.
class car_select : public host::Behaviour {
 public:
  std::vector<int> values;  // unused
  int i = 0;                // unused

  // Index (0 to 4) of the car shown.
  static inline host::Static<int> j{0};

  // Display models of cars 0 to 4; exactly the one of `j` is shown after browsing.
  host::ObjectRef car{"car"}, car1{"car1"}, car2{"car2"}, car3{"car3"}, car4{"car4"};

  // Owned flags of cars 0 to 4 as the shop last showed them.
  static inline host::Static<int> carb{0}, carb1{0}, carb2{0}, carb3{1}, carb4{0};
  // Owned flags of cars 0 to 4 as loaded from the store and set by purchases.
  static inline host::Static<int> carbb{0}, carb1b{0}, carb2b{0}, carb3b{1}, carb4b{0};
  // Unused.
  static inline host::Static<bool> car_bool{false}, car_bool1{false}, car_bool2{false},
      car_bool3{false}, car_bool4{false};
  // Price of the car shown when it is for sale.
  static inline host::Static<int> car_money_cost{0};

  host::Ref<host::Text> costText1{"costText1"};
  host::ObjectRef price_box{"price_box"};
  host::ObjectRef unlock{"unlock"};  // the lock overlay with the buy button

  // Loads the owned flags and goes back to the first car, without touching the display.
  void onStart() override;
  // Next car, wrapping from 4 to 0.
  void right();
  // Previous car, wrapping from 0 to 4.
  void left();
  // Shows car `j` with its ownership and price, and makes it the car to drive.
  void recher();
};
