#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// The pause menu of play.
class PauseMenuController : public host::Behaviour, public shared::PauseMenuController {};
