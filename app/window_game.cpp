#include "window_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "game.h"
#include "screen_report.h"
#include "host/engine.h"
#include "host/input.h"
#include "host/interface_layout.h"
#include "host/pointer.h"
#include "host/render/renderer.h"
#include "host_sdl_input/sdl_devices.h"
#include "host_sqlite/data_folder.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A frame after a stall (a window dragged, a slow disk) counts at most this long, so physics
// catches up a little instead of spiralling.
constexpr float kLongestFrame = 0.1f;

// The window's pointers, in screen pixels, go to the host's pointer feed, which hit-tests them
// against the interface.
class WindowPointers : public host::ScreenPointerSink {
 public:
  explicit WindowPointers(host::Engine& engine)
      : pointers_(engine.Get<host::Pointers>()), interface_(engine.Get<host::Interface>()) {}
  void PressAt(float x, float y, int pointer) override { pointers_.PressAt(x, y, pointer); }
  void ReleaseAt(float x, float y, int pointer) override { pointers_.ReleaseAt(x, y, pointer); }
  void MoveTo(float x, float y, int pointer) override { pointers_.MoveTo(x, y, pointer); }
  bool CatchesPointer(float x, float y) override { return interface_.HitTest(x, y) != nullptr; }

 private:
  host::Pointers& pointers_;
  host::Interface& interface_;
};

int RefreshRate(const host::Screen& screen) {
  for (const host::Resolution& r : screen.resolutions())
    if (r.width == screen.width() && r.height == screen.height() && r.refreshRate > 0)
      return r.refreshRate;
  return 60;
}

// Seconds a frame should take at least. With vertical sync the display paces the loop; the
// loop then only keeps from running far ahead of it where a swap does not wait (a virtual
// display).
double FramePeriod(const Options& options, host::Engine& engine, host::Renderer& renderer) {
  if (options.frame_rate > 0) return 1.0 / options.frame_rate;
  const int vsync = renderer.quality.vSyncCount();
  const int refresh = RefreshRate(renderer.screen);
  if (vsync > 0) return 0.9 * vsync / refresh;
  const int target = engine.time().targetFrameRate;
  return 1.0 / (target > 0 ? target : refresh);
}

void NoWindow(const std::string& why) {
  std::cerr << "drive: " << why
            << "; play headless with --autoplay NAME or draw a still with --screenshot FILE "
               "(see --help)"
            << std::endl;
}

}  // namespace

int PlayInWindow(const Options& options) {
  GameBackends backends;
  backends.display = GameBackends::Display::kWindow;
  backends.width = options.width;
  backends.height = options.height;
  backends.fullscreen = options.fullscreen;
  backends.sound = GameBackends::Sound::kDevice;
  backends.RecordSoundTo(options.sound_out);
  backends.freshAdLuck = true;
  backends.printFrom = options.log_level;
  backends.dataFolder = options.data_dir;
  // The player's own folder; an empty one (no HOME) leaves the path relative: the store says so
  // and keeps to memory.
  if (backends.dataFolder.empty()) backends.dataFolder = host::DefaultDataFolder("drive");
  std::string error;
  bool store_refused = false;
  auto game = Game::Assemble(backends, error, &store_refused);
  if (!game) {
    if (store_refused)
      std::cerr << "drive: " << error << std::endl;
    else
      NoWindow(error);
    return 2;
  }
  host::Engine& engine = game->engine();
  if (!engine.HasScene(options.scene)) {
    std::cerr << "drive: " << NoSuchScene(options.scene) << std::endl;
    return 2;
  }
  host::Renderer& renderer = engine.Get<host::Renderer>();
  host::Input& input = engine.Get<host::Input>();
  WindowPointers pointers(engine);
  host::SdlDevices& devices = *game->devices();
  engine.LoadScene(options.scene);
  ScreenReport report;

  Clock::time_point last = Clock::now();
  Clock::time_point deadline = last;
  Clock::time_point second = last;
  int frames_this_second = 0;
  bool first = true;
  while (true) {
    const host::WindowRequests requests = devices.Poll(input, pointers, renderer.cursor);
    if (requests.paused) {
      engine.log().Info(*requests.paused ? "drive: paused (the window lost focus or was minimised)"
                                         : "drive: back in the game");
      engine.SetApplicationPaused(*requests.paused);
    }
    if (requests.quit) engine.Quit();
    if (engine.quitRequested()) break;

    const double period = FramePeriod(options, engine, renderer);
    const Clock::time_point now = Clock::now();
    float seconds =
        first ? static_cast<float>(period) : std::chrono::duration<float>(now - last).count();
    first = false;
    last = now;
    if (options.frame_rate > 0) engine.time().targetFrameRate = options.frame_rate;
    // The frame hands its sound over at its end, heard from the scene's camera.
    engine.Step(std::min(seconds, kLongestFrame));
    if (options.report_screen) report.AfterFrame(engine, std::cout);

    ++frames_this_second;
    const Clock::time_point after = Clock::now();
    if (options.report_fps && after - second >= std::chrono::seconds(1)) {
      const double elapsed = std::chrono::duration<double>(after - second).count();
      char line[96];
      std::snprintf(line, sizeof line, "drive: %d frames in %.2f s (%.1f a second), scene %d",
                    frames_this_second, elapsed, frames_this_second / elapsed,
                    engine.activeSceneIndex());
      std::cout << line << std::endl;
      second = after;
      frames_this_second = 0;
    }
    // Keep to the frame rate; a loop that fell behind starts afresh rather than rushing.
    deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (deadline < after) deadline = after;
    std::this_thread::sleep_until(deadline);
  }
  // Every write went to disk as it was made; the game closes the store as it goes.
  return 0;
}

}  // namespace app
