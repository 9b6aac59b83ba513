#pragma once

#include "host/engine.h"

namespace content {

// Gives every audio source that a script of the scene drives its clip, from one table per
// script: the engine layers of the accelerate button, the drag car's five sounds. Call it last
// in a scene's builder; sources already given a clip with samples keep theirs.
void GiveSoundsTheirClips(host::Engine& engine);

}  // namespace content
