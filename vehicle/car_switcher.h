#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Activates the chosen car in the open world.
class CarSwitcher : public host::Behaviour, public shared::CarSwitcher {};
