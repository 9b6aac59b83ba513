#include "window_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "console_log.h"
#include "content/scene_list.h"
#include "host/engine.h"
#include "host/input.h"
#include "host/pointer.h"
#include "host/render/renderer.h"
#include "host_bullet/bullet_physics.h"
#include "host_gles/gles_backend.h"
#include "host_openal/openal_audio.h"
#include "host_sdl_input/sdl_devices.h"
#include "host_sqlite/data_folder.h"
#include "player_store.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A frame after a stall (a window dragged, a slow disk) counts at most this long, so physics
// catches up a little instead of spiralling.
constexpr float kLongestFrame = 0.1f;
// The keys move the steering and throttle axes this far a second.
constexpr float kKeyAxisSpeed = 3;

// Pointers in screen pixels go to the host's pointer feed where it hit-tests them; a host
// without hit-testing writes the press and the release on the log instead, so that a click can
// still be seen to arrive.
class WindowPointers : public host::ScreenPointerSink {
 public:
  explicit WindowPointers(host::Engine& engine) : engine_(engine) {}
  void PressAt(float x, float y, int pointer) override {
    Press(engine_.Get<host::Pointers>(), x, y, pointer);
  }
  void ReleaseAt(float x, float y, int pointer) override {
    Release(engine_.Get<host::Pointers>(), x, y, pointer);
  }
  void MoveTo(float x, float y, int pointer) override {
    Move(engine_.Get<host::Pointers>(), x, y, pointer);
  }

 private:
  template <class P>
  void Press(P& pointers, float x, float y, int pointer) {
    if constexpr (requires { pointers.PressAt(x, y, pointer); })
      pointers.PressAt(x, y, pointer);
    else
      Note("pressed", x, y, pointer);
  }
  template <class P>
  void Release(P& pointers, float x, float y, int pointer) {
    if constexpr (requires { pointers.ReleaseAt(x, y, pointer); })
      pointers.ReleaseAt(x, y, pointer);
    else
      Note("released", x, y, pointer);
  }
  template <class P>
  void Move(P& pointers, float x, float y, int pointer) {
    if constexpr (requires { pointers.MoveTo(x, y, pointer); }) pointers.MoveTo(x, y, pointer);
  }
  void Note(const char* what, float x, float y, int pointer) {
    std::string line = "pointer ";
    line += std::to_string(pointer);
    line += ' ';
    line += what;
    line += " at ";
    line += std::to_string(static_cast<int>(x));
    line += ", ";
    line += std::to_string(static_cast<int>(y));
    engine_.log().Info(line);
  }
  host::Engine& engine_;
};

// The listener sits on the camera that draws the screen first.
void PlaceListener(host::Engine& engine, host::Renderer& renderer) {
  const host::Camera* eye = nullptr;
  for (const host::Camera* c : renderer.cameras()) {
    if (!c->enabled || c->target || !c->object().activeInScene()) continue;
    if (eye == nullptr || c->depth < eye->depth) eye = c;
  }
  if (eye != nullptr)
    engine.audio().SetListener({eye->object().position(), eye->object().rotation()});
}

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

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

void NoWindow(const std::string& why) {
  std::cerr << "drive: " << why
            << "; play headless with --autoplay NAME or draw a still with --screenshot FILE "
               "(see --help)"
            << std::endl;
}

}  // namespace

int PlayInWindow(const Options& options) {
  if (!HasDisplay()) {
    NoWindow("there is no display to open a window on (DISPLAY is not set)");
    return 2;
  }
  host::EngineServices services;
  services.physics = std::make_unique<host::BulletPhysics>();
  host::Engine engine(std::move(services));
  PrintLog(engine.log());
  // The folder is this game's before a window opens: a second game says so and opens none.
  std::filesystem::path folder = options.data_dir;
  if (folder.empty()) folder = host::DefaultDataFolder("drive");
  // An empty folder (no HOME) leaves the path relative: the store says so and keeps to memory.
  if (!UseStore(engine, folder)) return 2;
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetCurrent(options.width, options.height, options.fullscreen);
  std::string error;
  auto window = host::MakeGlesWindowBackend(renderer.screen, "drive", error);
  if (!window) {
    NoWindow("cannot open a window: " + error);
    return 2;
  }
  renderer.SetBackend(std::move(window));
  host::SdlDevices devices;
  if (!devices.Open(error)) {
    NoWindow("cannot read the window's devices: " + error);
    return 2;
  }
  host::UseOpenAl(engine);

  host::Input& input = engine.Get<host::Input>();
  input.keyAxisSpeed = kKeyAxisSpeed;
  WindowPointers pointers(engine);
  content::RegisterScenes(engine);
  if (!engine.HasScene(options.scene)) {
    std::cerr << "drive: there is no scene " << options.scene
              << " (0 garage, 1 drag race, 4 open world)" << std::endl;
    return 2;
  }
  engine.LoadScene(options.scene);

  Clock::time_point last = Clock::now();
  Clock::time_point deadline = last;
  Clock::time_point second = last;
  int frames_this_second = 0;
  bool first = true;
  while (true) {
    const host::WindowRequests requests = devices.Poll(input, pointers);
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
    engine.Step(std::min(seconds, kLongestFrame));
    PlaceListener(engine, renderer);
    engine.audio().Update();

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
  // Every write went to disk as it was made; closing the store ends its last transaction.
  engine.SetPreferences(nullptr);
  return 0;
}

}  // namespace app
