#pragma once

#include "host/engine.h"
#include "host/physics.h"
#include "host/process_state.h"
#include "shared/state.h"

// Speed and distance meter of the open-world car. Publishes the car's speed (m/s) for the
// speedometer and a distance counter for the coin counter; it also creates the scene's
// pointer-event routing.
class GraphOverlay : public host::Behaviour, public shared::GraphOverlay {
 public:
  static constexpr const char* k_EventSystemName = "EventSystem";

  SCENE_REF(host::RigidBody, vehicleBody);
  // Sum of the car's |x velocity| (m/s), one sample per frame that game time moves.
  float meter = 0;

  void onStart() override;
  void onFrame() override;
};
