#include "world/water_collider.h"

#include "world/spawn_points.h"

void water_collider::PutBack(host::ObjectRef& car) {
  // Two cars may share a name; only the one that is out in the world can be in the water, and
  // one that is not driven must not be woken here.
  if (!car->activeInScene()) return;
  car->SetActiveFlag(false);
  car->SetActiveFlag(true);
  car->SetPosition(world::kWaterfront.position);
  car->SetEulerAngles(world::kWaterfront.angles);
}

void water_collider::onCollision(const host::Contact& contact) {
  const std::string& name = contact.other.name();
  if (name == "SportsCar (2)") PutBack(car_gam);
  if (name == "SportsCar (3)") PutBack(car_gam1);
  if (name == "SportsCar (5)") PutBack(car_gam2);
  if (name == "Truck") PutBack(car_gam3);
}
