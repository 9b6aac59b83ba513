/*
 * Routes named animation events to two methods. Active picks the page from the shared pause state
 * and does nothing in states other than Options and Credits.
 */
#include "frontend/menu_animation_events.h"

#include "shared/state.h"

void MenuAnimationEvents::Active() {
  using State = shared::PauseMenuController::PauseState;
  State state = shared::PauseMenuController::m_PauseState;
  if (state == State::Options) {
    if (OptionsUI)
      OptionsUI->SetActiveFlag(true);
    else
      engine().log().Error("Options UI is Emty");
  } else if (state == State::Credits) {
    if (CreditsUI)
      CreditsUI->SetActiveFlag(true);
    else
      engine().log().Error("Credits UI is Emty");
  }
}

void MenuAnimationEvents::Desactive() { object().SetActiveFlag(false); }

const host::OperationTable* MenuAnimationEvents::operations() const {
  // Built on the first call and shared by all instances, so the returned pointer stays valid.
  static const auto table = host::OperationTable::Of<MenuAnimationEvents>(
      {{"Active", &MenuAnimationEvents::Active}, {"Desactive", &MenuAnimationEvents::Desactive}});
  return &table;
}
