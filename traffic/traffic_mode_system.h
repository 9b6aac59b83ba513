#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Carries the flag that the player chose the mode with traffic; it does nothing itself.
class traffic_mode_system : public host::Behaviour, public shared::traffic_mode_system {};
