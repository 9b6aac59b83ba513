/*
 * Button handlers that toggle two objects or switch scenes.
 */
#include "world/touch_button5.h"

void TouchButton5::booling() {
  // hallo starts false, so the first call shows both.
  hallo = !hallo;
  GO->SetActiveFlag(hallo);
  GO1->SetActiveFlag(hallo);
  engine().log().Debug(std::string("hallo") + (hallo ? "True" : "False"));
}

void TouchButton5::booling1() {
  car_city_cor = true;
  engine().LoadScene(kOpenWorldScene);
}
