#pragma once

// The colour type lives in the host's core, where the interface's images and labels use it too.
#include "host/colour.h"
