#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// Speed and distance meter of the open-world car.
class GraphOverlay : public host::Behaviour, public shared::GraphOverlay {};
