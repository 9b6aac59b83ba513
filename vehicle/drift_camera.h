#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// The chase camera.
class DriftCamera : public host::Behaviour, public shared::DriftCamera {};
