#pragma once

#include "host/engine.h"
#include "host/ui.h"

// The drag race's result panel, its restart, the back request (which quits) and the R key (the
// garage).
class GameController : public host::Behaviour {
 public:
  SCENE_OBJECT(gameOverPanel);
  SCENE_REF(host::Text, resultText);
  // Scene index of the race itself, for Restart.
  int currentScene = 0;

  void onFrame() override;

  void ShowGameOverPanel();
  // Reloads the race; bound to the result panel's button.
  void Restart();
};
