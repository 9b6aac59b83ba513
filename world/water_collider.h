#pragma once

#include "host/engine.h"
#include "host/physics.h"

// On the water surfaces: a player car that touches the water comes back at the waterfront.
class water_collider : public host::Behaviour {
 public:
  SCENE_OBJECT(car_gam);   // "SportsCar (2)"
  SCENE_OBJECT(car_gam1);  // "SportsCar (3)"
  SCENE_OBJECT(car_gam2);  // "SportsCar (5)"
  SCENE_OBJECT(car_gam3);  // "Truck"

  void onCollision(const host::Contact& contact) override;

 private:
  void PutBack(host::ObjectRef& car);
};
