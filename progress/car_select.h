#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The garage's car shop: the car shown, its price and which cars are owned.
class car_select : public host::Behaviour {
 public:
  // Index (0 to 4) of the car shown.
  static inline host::Static<int> j{0};
  // Price of the car shown when it is for sale.
  static inline host::Static<int> car_money_cost{0};
  // Owned flags of cars 0 to 4 as the shop last showed them.
  static inline host::Static<int> carb{0}, carb1{0}, carb2{0}, carb3{1}, carb4{0};
  // Owned flags of cars 0 to 4 as loaded from the store and set by purchases.
  static inline host::Static<int> carbb{0}, carb1b{0}, carb2b{0}, carb3b{1}, carb4b{0};
};
