/*
 * Moves the car to a map area's start and switches the scene's objects back to free driving. Four
 * of the buttons share GoToMap, which places the car, closes that area's panel, restores the
 * screen and markers and then brings back sound and traffic; race_arena runs a shorter sequence of
 * its own. onStart only places the car, when a shared flag asks for it.
 */
#include "world/car_koordinaten.h"

#include "shared/state.h"

void car_koordinaten::onStart() {
  if (!shared::TouchButton5::car_city_cor) return;
  const host::Vec3 p = world::kWaterfront.position;
  // The height comes from this component's own object, so the y of the waterfront's spawn point is
  // not used here.
  car_auto->SetPosition({p.x, object().position().y, p.z});
  car_auto->SetEulerAngles(world::kWaterfront.angles);
  // Uses up the request, so a later start of this component does not move the car again unless the
  // flag is set anew.
  shared::TouchButton5::car_city_cor = false;
}

void car_koordinaten::PlaceCar(const world::SpawnPoint& spawn) {
  // The velocity is left as it is.
  car_auto->SetPosition(spawn.position);
  car_auto->SetEulerAngles(spawn.angles);
}

void car_koordinaten::ShowDrivingScreen() {
  mission1->SetActiveFlag(false);
  for (host::ObjectRef* o : {&car1, &tacho, &pause_menue, &camera_etc}) (*o)->SetActiveFlag(true);
  complete->SetActiveFlag(false);
  game_over->SetActiveFlag(false);
  speedometer->SetActiveFlag(true);
}

void car_koordinaten::LetTrafficReturn() {
  engine().audio().SetListenerVolume(1);
  if (shared::traffic_mode_system::traffic_system_bool)
    shared::traffic_system_on_off::traffic_system_bool = false;
}

void car_koordinaten::GoToMap(const world::SpawnPoint& spawn, host::ObjectRef& panel) {
  PlaceCar(spawn);
  panel->SetActiveFlag(false);
  ShowDrivingScreen();
  for (host::ObjectRef* o : {&cylinder_invissible, &cylinder_invissible1, &cylinder_invissible2,
                             &cylinder_invissible3, &cylinder_race_arena})
    (*o)->SetActiveFlag(true);
  for (host::ObjectRef* o : {&cylinder1, &cylinder2, &cylinder3, &cylinder4})
    (*o)->SetActiveFlag(false);
  LetTrafficReturn();
}

void car_koordinaten::waterfront_koordinaten() { GoToMap(world::kWaterfront, back); }
void car_koordinaten::mountain() { GoToMap(world::kMountain, back1); }
void car_koordinaten::city() { GoToMap(world::kCity, back2); }
void car_koordinaten::airport() { GoToMap(world::kAirport, back3); }

void car_koordinaten::race_arena() {
  // The arena's own marker only: the other maps' markers, panels and courses stay as they are.
  PlaceCar(world::kRaceArena);
  ShowDrivingScreen();
  cylinder_invissible4->SetActiveFlag(true);
  LetTrafficReturn();
}
