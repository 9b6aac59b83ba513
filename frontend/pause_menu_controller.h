#pragma once

#include "host/engine.h"
#include "host/process_state.h"

// The pause menu of play.
class PauseMenuController : public host::Behaviour {
 public:
  enum class PauseState { Main = 0, Options = 1, Credits = 2, None = 3 };

  // The player left play for the garage through the pause menu.
  static inline host::Static<bool> back_to_garage_bool{false};
  static inline host::Static<bool> m_Pause{false};
  static inline host::Static<PauseState> m_PauseState{PauseState::None};
};
