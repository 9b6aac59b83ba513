#pragma once

#include "host/engine.h"

namespace content {

// drive --autoplay ads: banner, interstitials at a mission's start and end, a rewarded video
// paying 5000 coins, and a failed load answered by a new request.
int RunAdsAutoplay(host::Engine& engine);

}  // namespace content
