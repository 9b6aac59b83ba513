#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine.h"

namespace content {

// A headless run of one part of the game that plays itself: `drive --autoplay NAME`.
// `run` gets an engine with every scene registered (nothing loaded yet) and the log already
// printed; it returns the process exit status (0 when the run reached its goal).
struct Autoplay {
  std::string name;
  std::string summary;  // one line for --help
  std::function<int(host::Engine&)> run;
  // Needs bodies that fall, roll and collide (the rigid-body backend) rather than the
  // kinematic one that moves bodies by their velocity alone.
  bool simulated_physics = false;
  // The frames a second it steps at; a recorded visit keeps exactly that frame time.
  int frame_rate = 60;
};

// Every autoplay of the game, in the order --help lists them.
const std::vector<Autoplay>& Autoplays();

// Steps `engine` for `frames` frames of 1/60 s.
void RunFrames(host::Engine& engine, int frames);

// Writes an autoplay's own line to the log ("autoplay: " and `line`).
void Say(host::Engine& engine, const std::string& line);

// True when the object at `path` (see Engine::FindByPath) exists and is active in the scene.
bool Shown(const host::Engine& engine, std::string_view path);

}  // namespace content
