#pragma once

#include "host/engine.h"
#include "host/operations.h"

// Receives the pause panel's animation events: opens the page the pause menu is on, or hides
// its own object.
class MenuAnimationEvents : public host::Behaviour {
 public:
  SCENE_OBJECT(OptionsUI);
  SCENE_OBJECT(CreditsUI);

  void Active();
  void Desactive();

  const host::OperationTable* operations() const override;
};
