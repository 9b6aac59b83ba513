#pragma once

#include <vector>

#include "host/ui.h"

namespace content {

// The garage slideshow's pictures, drawn by code: a road at sunset, mountains under snow, a
// city at night and a race track from above.
std::vector<host::Picture> SlideshowPictures();
// The gallery button's icons.
host::Picture PlayIcon();
host::Picture PauseIcon();

}  // namespace content
