#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Map buttons.
class TouchButton5 : public host::Behaviour, public shared::TouchButton5 {};
