/*
 * Compares the name of whatever hits the barrier with the player cars' names and, on a match,
 * swaps the canvases, sets race_bool_start and loads the race scene.
 */
#include "world/destroy_cubes.h"

#include "world/player_cars.h"

void DestroyCubes::ToTheRace() {
  canvas_objecten->SetActiveFlag(true);
  for (host::ObjectRef* o :
       {&canvas1_objecten, &canvas2_objecten, &canvas3_objecten, &canvas4_objecten})
    (*o)->SetActiveFlag(false);
  race_bool_start = true;
  engine().LoadScene(kRaceScene);
}

void DestroyCubes::onCollision(const host::Contact& contact) {
  // Each name on its own, as the water does.
  for (const char* name : world::kPropCarNames)
    if (contact.other.name() == name) ToTheRace();
}
