// The game in a browser page: the same assembly as the window, on the page's canvas (SDL's
// emscripten driver: WebGL 2, keys, mouse, touch, the gamepad API), OpenAL on Web Audio, and
// the player's store kept in IndexedDB. The browser paces the frames (its animation frames);
// nothing here blocks.
//
// The page's address gives the arguments (web/index.html): ?scene=4&report-screen&fps is
// `--scene 4 --report-screen --fps`. `--page-bench FRAMES` times the open world instead of
// playing (bench/web/page_bench.js).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/scene_list.h"
#include "game.h"
#include "host/engine.h"
#include "host/pointer.h"
#include "host/process_state.h"
#include "host_web_store/browser_store.h"
#include "options.h"
#include "window_game.h"

namespace {

// The folder the page keeps in IndexedDB (web/player_folder.js mounts it).
constexpr const char* kPlayerFolder = "/player";

void Frame(void* play) {
  auto* game = static_cast<app::WindowPlay*>(play);
  if (game->Frame()) return;
  // Quitting leaves the page: the last write was handed to the browser as it was made.
  emscripten_cancel_main_loop();
  delete game;
  std::cout << "drive: the game has ended; reload the page to play again" << std::endl;
}

// The options that make sense in a page; the headless runs and files are the desktop's.
bool ForThePage(const app::Options& options, std::string& error) {
  const char* desktop = !options.autoplay.empty()     ? "--autoplay"
                        : !options.replay.empty()     ? "--replay"
                        : !options.screenshot.empty() ? "--screenshot"
                        : options.beauty_seconds > 0  ? "--beauty-shots"
                        : !options.data_dir.empty()   ? "--data-dir"
                        : !options.sound_out.empty()  ? "--sound-out"
                                                      : nullptr;
  if (desktop == nullptr) return true;
  error = std::string(desktop) + " runs on the desktop (drive --help), not in the page";
  return false;
}

// The open world's scripts and physics on one frame, as frame_bench's
// BM_FrameOfOpenWorldOnBullet times them natively: nothing drawn, Bullet, the chosen car
// driving in circles on the accelerate and steer buttons, frames of one physics step (0.02 s).
int PageBench(int frames) {
  host::ResetProcessState();
  app::GameBackends backends;
  backends.printLog = false;
  std::string error;
  auto game = app::Game::Assemble(backends, error);
  if (!game) {
    std::cerr << "drive: page bench: " << error << std::endl;
    return 1;
  }
  host::Engine& engine = game->engine();
  engine.LoadScene(content::kOpenWorldScene);
  for (int i = 0; i < 60; ++i) engine.Step(0.02f);  // the start-up turn, the car lands
  host::Pointers& pointers = engine.Get<host::Pointers>();
  pointers.Down(*engine.FindByPath("Canvas/DrivingScreen/Controls/Accelerate"), 1);
  pointers.Down(*engine.FindByPath("Canvas/DrivingScreen/Controls/Steer left"), 2);
  for (int i = 0; i < 100; ++i) engine.Step(0.02f);
  std::vector<double> times;
  times.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double start = emscripten_get_now();
    engine.Step(0.02f);
    times.push_back(emscripten_get_now() - start);
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  char line[160];
  std::snprintf(line, sizeof line,
                "drive: page bench: open world on Bullet, %d frames: median %.3f ms, mean %.3f ms",
                frames, times[times.size() / 2], sum / frames);
  std::cout << line << std::endl;
  host::ResetProcessState();
  return 0;
}

// The page's runtime ends with `status`, which the page shows with the last error line; a page
// that returned from main would otherwise go on as if it were playing.
int Ended(int status) {
  emscripten_force_exit(status);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--page-bench") {
    const int frames = std::atoi(args[1].c_str());
    if (frames < 1) {
      std::cerr << "drive: --page-bench needs a count of frames, not '"
                << app::Printable(args[1]) << "'" << std::endl;
      return Ended(2);
    }
    return PageBench(frames);
  }
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (options && !ForThePage(*options, error)) options.reset();
  if (!options) {
    std::cerr << "drive: " << error << std::endl;
    return Ended(2);
  }
  // SDL's video driver for the page's canvas; the desktop's picks X11 or Wayland.
  setenv("SDL_VIDEODRIVER", "emscripten", 1);
  app::GameBackends backends;
  backends.display = app::GameBackends::Display::kWindow;
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  backends.width = std::max(1, static_cast<int>(width));
  backends.height = std::max(1, static_cast<int>(height));
  backends.sound = app::GameBackends::Sound::kDevice;
  backends.freshAdLuck = true;
  backends.recordRuns = true;
  backends.recordedFrameRate = 0;  // each frame's own time, noted
  backends.printFrom = options->log_level;
  backends.dataFolder = kPlayerFolder;
  backends.keepStore = host::KeptByBrowser;
  int status = 0;
  auto play = app::WindowPlay::Start(*options, backends, status);
  if (!play) return Ended(status);
  // The browser's animation frames pace the game (0); --frame-rate N asks for N a second
  // instead. The game outlives main: the page goes on after it returns.
  emscripten_set_main_loop_arg(Frame, play.release(), options->frame_rate, false);
  return 0;
}
