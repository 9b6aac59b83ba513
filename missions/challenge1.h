#pragma once

#include "host/engine.h"

// A marker component of the courses; it does nothing.
class challenge1 : public host::Behaviour {};
