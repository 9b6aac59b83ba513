#include "progress/car_select.h"

#include "progress/coin_manager_script.h"
#include "shared/state.h"

namespace {

constexpr int kCars = 5;

// What the shop shows for one car index.
struct CarOffer {
  host::ObjectRef car_select::*model;
  host::Static<int>* shown;   // owned flag as shown
  host::Static<int>* loaded;  // owned flag as loaded and bought
  const char* price_text;
  int price;
};

const CarOffer kOffers[kCars] = {
    {&car_select::car, &car_select::carb, &car_select::carbb, nullptr, 0},
    {&car_select::car1, &car_select::carb1, &car_select::carb1b, "Cost : 120000", 120000},
    {&car_select::car2, &car_select::carb2, &car_select::carb2b, "Cost : 180000", 180000},
    {&car_select::car3, &car_select::carb3, &car_select::carb3b, "Cost : 200000", 200000},
    // Never offered: its price box and lock overlay stay hidden, owned or not.
    {&car_select::car4, &car_select::carb4, &car_select::carb4b, "Cost : --", 1000000},
};

constexpr int kStarterCar = 0;
constexpr int kNotForSale = 4;

}  // namespace

void car_select::onStart() {
  host::PreferenceStore& store = engine().preferences();
  for (int index = 0; index < kCars; ++index)
    *kOffers[index].loaded = store.GetInt(progress::kCarKeys[index]);
  j = 0;
}

void car_select::right() {
  j = j + 1;
  if (j == kCars) j = 0;
  recher();
}

void car_select::left() {
  j = j - 1;
  if (j == -1) j = kCars - 1;
  recher();
}

void car_select::recher() {
  const int index = j;
  shared::CarSwitcher::car_richtig_anzahl = index;
  if (index < 0 || index >= kCars) return;
  const CarOffer& offer = kOffers[index];

  (this->*offer.model)->SetActiveFlag(true);
  for (int other = 0; other < kCars; ++other)
    if (other != index) (this->*kOffers[other].model)->SetActiveFlag(false);

  // The starter car is always owned, whatever the store says.
  *offer.shown = index == kStarterCar ? 1 : static_cast<int>(*offer.loaded);

  if (index == kNotForSale) {
    price_box->SetActiveFlag(false);
    if (*offer.shown == 0) {
      costText1->text = offer.price_text;
      car_money_cost = offer.price;
    }
    unlock->SetActiveFlag(false);
  } else if (*offer.shown != 0) {
    price_box->SetActiveFlag(false);
    unlock->SetActiveFlag(false);
  } else {
    price_box->SetActiveFlag(true);
    costText1->text = offer.price_text;
    car_money_cost = offer.price;
    unlock->SetActiveFlag(true);
  }
}
