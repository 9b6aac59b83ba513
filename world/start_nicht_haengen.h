#pragma once

#include "host/engine.h"

// The start-up turn: the car turns 60 degrees a frame for about twenty frames, so it does not
// start caught on anything, then faces the waterfront heading and the driving screen comes up.
class start_nicht_haengen : public host::Behaviour {
 public:
  SCENE_OBJECT(objecten);
  SCENE_OBJECT(canvas_objecten);
  SCENE_OBJECT(canvas1_objecten);
  SCENE_OBJECT(canvas2_objecten);
  SCENE_OBJECT(canvas3_objecten);
  SCENE_OBJECT(canvas4_objecten);
  float timeLeft = 20;
  bool hang_stop = false;

  void onFrame() override;
};
