#pragma once

#include <vector>

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

class DriftCamera;

// Activates the car chosen in the garage, binds the chase camera and the speed meter to it,
// and on key R puts it back on the nearest spawn point, standing on the ground.
class CarSwitcher : public host::Behaviour, public shared::CarSwitcher {
 public:
  std::vector<host::ObjectRef> vehicles;  // the selectable cars, in garage order
  SCENE_OBJECT(spawnPoints);              // its children are the respawn points
  SCENE_REF(DriftCamera, m_DriftCamera);
  int m_VehicleId = 0;
  bool car_anzahl = true;  // a car selection is pending

  void onStart() override;
  void onFrame() override;

 private:
  void SelectCar();
  void Respawn();
};
