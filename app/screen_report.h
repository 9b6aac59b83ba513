#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "host/engine.h"

namespace app {

// What the interface shows, for the play-through tests that drive the window (--report-screen):
// one line each time it changes, at most ten a second,
//   drive: screen {"scene": 0, "labels": [...], "buttons": [...]}
// with the labels the frame drew ("text", and the "path" of their element) and the buttons a
// pointer can press now ("path"), each with where it lies in the window's pixels ("x", "y" its
// centre, "w", "h").
class ScreenReport {
 public:
  // After each frame: writes the line to `out` if the screen changed.
  void AfterFrame(host::Engine& engine, std::ostream& out);

 private:
  using Clock = std::chrono::steady_clock;
  std::string last_;
  Clock::time_point written_{};
};

}  // namespace app
