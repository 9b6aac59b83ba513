#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/engine.h"

namespace content {

// A moment of play that a screenshot can show: the scene to load and what the player does
// in it before the picture is taken (`drive --screenshot FILE --moment NAME`).
struct ScreenMoment {
  std::string name;
  std::string summary;  // one line for --help
  int scene;
  // Plays from the loaded scene to the moment, stepping frames of 1/60 s; false when the game
  // did not get there.
  std::function<bool(host::Engine&)> play;
};

const std::vector<ScreenMoment>& ScreenMoments();

}  // namespace content
