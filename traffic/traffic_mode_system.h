#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Remembers that the player chose the mode with traffic.
class traffic_mode_system : public host::Behaviour, public shared::traffic_mode_system {};
