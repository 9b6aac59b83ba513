#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Hides the traffic root while traffic is switched off.
class traffic_system_on_off : public host::Behaviour, public shared::traffic_system_on_off {};
