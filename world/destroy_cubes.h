#pragma once

#include "host/engine.h"
#include "host/physics.h"
#include "host/process_state.h"
#include "shared/state.h"

// The barrier in front of the drag race: a player car that hits it is taken to scene 1.
class DestroyCubes : public host::Behaviour, public shared::DestroyCubes {
 public:
  static constexpr int kRaceScene = 1;

  SCENE_OBJECT(objecten);
  SCENE_OBJECT(canvas_objecten);   // shown: the loading screen
  SCENE_OBJECT(canvas1_objecten);  // hidden: the driving screen's parts
  SCENE_OBJECT(canvas2_objecten);
  SCENE_OBJECT(canvas3_objecten);
  SCENE_OBJECT(canvas4_objecten);

  void onCollision(const host::Contact& contact) override;

 private:
  void ToTheRace();
};
