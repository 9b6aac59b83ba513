#pragma once

#include "host/engine.h"
#include "host/ui.h"

// The system's back request (Escape, a phone's back button) presses the pause button, or the
// resume button while the pause panel hides the pause button.
class PauseOnBack : public host::Behaviour {
 public:
  SCENE_REF(host::Button, pauseButton);
  SCENE_REF(host::Button, resumeButton);

  void onFrame() override;
};
