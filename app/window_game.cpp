#include "window_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "host/engine.h"
#include "host/input.h"
#include "host/interface_layout.h"
#include "host/pointer.h"
#include "host/render/renderer.h"
#include "host/run_recorder.h"
#include "host_sdl_input/sdl_devices.h"
#include "host_sqlite/data_folder.h"

namespace app {
namespace {

// A frame after a stall (a window dragged, a slow disk) counts at most this long, so physics
// catches up a little instead of spiralling.
constexpr float kLongestFrame = 0.1f;

int RefreshRate(const host::Screen& screen) {
  for (const host::Resolution& r : screen.resolutions())
    if (r.width == screen.width() && r.height == screen.height() && r.refreshRate > 0)
      return r.refreshRate;
  return 60;
}

void NoWindow(const std::string& why) {
  std::cerr << "drive: " << why
            << "; play headless with --autoplay NAME or draw a still with --screenshot FILE "
               "(see --help)"
            << std::endl;
}

}  // namespace

// The window's pointers, in screen pixels, go to the host's pointer feed, which hit-tests them
// against the interface.
class WindowPlay::Pointers : public host::ScreenPointerSink {
 public:
  explicit Pointers(host::Engine& engine)
      : pointers_(engine.Get<host::Pointers>()), interface_(engine.Get<host::Interface>()) {}
  void PressAt(float x, float y, int pointer) override { pointers_.PressAt(x, y, pointer); }
  void ReleaseAt(float x, float y, int pointer) override { pointers_.ReleaseAt(x, y, pointer); }
  void MoveTo(float x, float y, int pointer) override { pointers_.MoveTo(x, y, pointer); }
  bool CatchesPointer(float x, float y) override { return interface_.HitTest(x, y) != nullptr; }

 private:
  host::Pointers& pointers_;
  host::Interface& interface_;
};

std::unique_ptr<WindowPlay> WindowPlay::Start(const Options& options, GameBackends backends,
                                              int& status) {
  status = 2;
  std::string error;
  bool store_refused = false;
  std::unique_ptr<WindowPlay> play(new WindowPlay());
  play->options_ = options;
  play->game_ = Game::Assemble(backends, error, &store_refused);
  if (!play->game_) {
    if (store_refused)
      std::cerr << "drive: " << error << std::endl;
    else
      NoWindow(error);
    return nullptr;
  }
  host::Engine& engine = play->engine();
  if (!engine.HasScene(options.scene)) {
    std::cerr << "drive: " << NoSuchScene(options.scene) << std::endl;
    return nullptr;
  }
  play->pointers_ = std::make_unique<Pointers>(engine);
  engine.LoadScene(options.scene);
  play->last_ = play->second_ = Clock::now();
  status = 0;
  return play;
}

// The engine (and its scene) goes before the pointers it feeds.
WindowPlay::~WindowPlay() { game_.reset(); }

// With vertical sync the display paces the loop; the loop then only keeps from running far
// ahead of it where a swap does not wait (a virtual display).
double WindowPlay::FramePeriod() {
  host::Engine& engine = this->engine();
  host::Renderer& renderer = engine.Get<host::Renderer>();
  if (options_.frame_rate > 0) return 1.0 / options_.frame_rate;
  const int vsync = renderer.quality.vSyncCount();
  const int refresh = RefreshRate(renderer.screen);
  if (vsync > 0) return 0.9 * vsync / refresh;
  const int target = engine.time().targetFrameRate;
  return 1.0 / (target > 0 ? target : refresh);
}

bool WindowPlay::Frame() {
  host::Engine& engine = this->engine();
  host::Renderer& renderer = engine.Get<host::Renderer>();
  const host::WindowRequests requests =
      game_->devices()->Poll(engine.Get<host::Input>(), *pointers_, renderer.cursor);
  if (requests.paused) {
    engine.log().Info(*requests.paused ? "drive: paused (the window lost focus or was minimised)"
                                       : "drive: back in the game");
    engine.SetApplicationPaused(*requests.paused);
  }
  if (requests.quit) engine.Quit();
  if (engine.quitRequested()) return false;

  const Clock::time_point now = Clock::now();
  float seconds = first_ ? static_cast<float>(FramePeriod())
                         : std::chrono::duration<float>(now - last_).count();
  first_ = false;
  last_ = now;
  if (options_.frame_rate > 0) engine.time().targetFrameRate = options_.frame_rate;
  // The frame hands its sound over at its end, heard from the scene's camera. A recorded
  // visit notes each frame's time, so that its replay takes the same steps.
  engine.Step(engine.Get<host::RunRecorder>().FrameTime(std::min(seconds, kLongestFrame)));
  if (options_.report_screen) report_.AfterFrame(engine, std::cout);

  ++frames_this_second_;
  const Clock::time_point after = Clock::now();
  if (options_.report_fps && after - second_ >= std::chrono::seconds(1)) {
    const double elapsed = std::chrono::duration<double>(after - second_).count();
    char line[96];
    std::snprintf(line, sizeof line, "drive: %d frames in %.2f s (%.1f a second), scene %d",
                  frames_this_second_, elapsed, frames_this_second_ / elapsed,
                  engine.activeSceneIndex());
    std::cout << line << std::endl;
    second_ = after;
    frames_this_second_ = 0;
  }
  return true;
}

int PlayInWindow(const Options& options) {
  GameBackends backends;
  backends.display = GameBackends::Display::kWindow;
  backends.width = options.width;
  backends.height = options.height;
  backends.fullscreen = options.fullscreen;
  backends.sound = GameBackends::Sound::kDevice;
  backends.RecordSoundTo(options.sound_out);
  backends.freshAdLuck = true;
  backends.recordRuns = true;
  backends.recordedFrameRate = 0;  // each frame's own time, noted
  backends.printFrom = options.log_level;
  backends.dataFolder = options.data_dir;
  // The player's own folder; an empty one (no HOME) leaves the path relative: the store says so
  // and keeps to memory.
  if (backends.dataFolder.empty()) backends.dataFolder = host::DefaultDataFolder("drive");
  int status = 0;
  auto play = WindowPlay::Start(options, backends, status);
  if (!play) return status;

  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::now();
  while (play->Frame()) {
    // Keep to the frame rate; a loop that fell behind starts afresh rather than rushing.
    const Clock::time_point after = Clock::now();
    deadline += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(play->FramePeriod()));
    if (deadline < after) deadline = after;
    std::this_thread::sleep_until(deadline);
  }
  // Every write went to disk as it was made; the game closes the store as it goes.
  return 0;
}

}  // namespace app
