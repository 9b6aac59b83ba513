#pragma once

#include <chrono>
#include <memory>

#include "game.h"
#include "options.h"
#include "screen_report.h"

namespace app {

// The game on a window's devices, one frame at a time, paced by whoever calls it: the
// desktop's own loop (PlayInWindow) or the browser's animation frames.
class WindowPlay {
 public:
  // The game assembled on `backends` (a window display) with the scene of `options` loaded;
  // nullptr, with one line on standard error and the exit status in `status`, where it cannot
  // start.
  static std::unique_ptr<WindowPlay> Start(const Options& options, GameBackends backends,
                                           int& status);
  ~WindowPlay();

  // Reads the devices and steps the game by the time since the last frame. False once the
  // game has quit: no frame was stepped.
  bool Frame();
  // Seconds a frame should take at least.
  double FramePeriod();

  host::Engine& engine() { return game_->engine(); }

 private:
  using Clock = std::chrono::steady_clock;
  class Pointers;
  WindowPlay() = default;

  Options options_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Pointers> pointers_;
  ScreenReport report_;
  Clock::time_point last_{}, second_{};
  int frames_this_second_ = 0;
  bool first_ = true;
};

// The game in a window: the garage first, the player's saved data, Bullet physics, sound and
// the window's devices, paced at the target frame rate. Returns 0 when the window is closed,
// 2 when no window can be opened (one line says why and names the headless runs).
int PlayInWindow(const Options& options);

}  // namespace app
