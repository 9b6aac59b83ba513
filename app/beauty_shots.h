#pragma once

#include "host/engine.h"
#include "options.h"

namespace app {

// drive --beauty-shots: runs a scene off-screen with a BeautyShotExtraFine on its main camera
// until the sequence is written. Returns 0 when every frame is written, 1 when the capture
// stopped on a failure (its error line is in the log), 2 when it could not start.
int RunBeautyShots(const Options& options);

// How a capture run draws: the "High" quality level, and a small screen that nobody sees (the
// frames are drawn off-screen at their own size).
void PrepareCaptureRenderer(host::Engine& engine);

}  // namespace app
