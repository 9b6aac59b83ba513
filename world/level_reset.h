#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// The reset button that lifts the car.
class LevelReset : public host::Behaviour, public shared::LevelReset {};
