#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// The barrier prop in front of the race scene.
class DestroyCubes : public host::Behaviour, public shared::DestroyCubes {};
