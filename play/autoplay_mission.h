#pragma once

#include "host/engine.h"

namespace content {

// The waterfront mission played twice: a first attempt that runs out of time after a few
// gates, then a second that passes every gate and finishes. Exit status 0 only if the
// completion panel shows at the end.
int RunMissionAutoplay(host::Engine& engine);

}  // namespace content
