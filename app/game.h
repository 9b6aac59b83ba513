#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/engine.h"
#include "host/render/renderer.h"
#include "host/temporary_folder.h"
#include "host_sdl_input/sdl_devices.h"
#include "player_store.h"

namespace app {

// What one way of running the game hands the assembly: how the game is shown, read, heard and
// kept. Nothing else differs between the window, the autoplays, the screenshots, the captures
// and the benchmarks; every service a script may ask for is installed whatever these say.
struct GameBackends {
  enum class Display {
    kNone,       // nothing drawn: cameras count frames (headless autoplays, benchmarks of logic)
    kOffscreen,  // OpenGL ES through EGL, no display needed (screenshots, captures)
    kWindow,     // OpenGL ES in a window, with the window's keyboard, mouse, touch and pads
  };
  Display display = Display::kNone;
  // The window's size in pixels and whether it fills the screen instead.
  int width = 1280, height = 720;
  bool fullscreen = false;

  enum class Physics {
    kKinematic,  // bodies move by their velocity alone (scripted runs)
    kBullet,     // bodies fall, roll and collide
  };
  Physics physics = Physics::kBullet;

  enum class Sound {
    kSilent,    // sources keep their state; nothing is heard
    kDevice,    // OpenAL Soft on the system's output (silent, with one line, where there is none)
    kWaveFile,  // mixed into the wave file `soundFile` at the game's own time per frame
  };
  Sound sound = Sound::kSilent;
  std::filesystem::path soundFile;
  // --sound-out FILE: the run is heard in a wave file instead of the `sound` it had.
  void RecordSoundTo(const std::string& file) {
    if (file.empty()) return;
    sound = Sound::kWaveFile;
    soundFile = file;
  }

  // The folder of the player's store; empty: a fresh temporary folder that goes with the game,
  // for runs that must not spend or pay the player's coins.
  std::filesystem::path dataFolder;
  // Where the store is kept beyond the folder; empty: the folder is all (the browser's page
  // gives the keeper that hands each write on to IndexedDB).
  StoreKeeper keepStore;

  // The log on the console from `printFrom` up (errors on standard error, the rest on standard
  // output).
  bool printLog = true;
  host::LogLevel printFrom = host::LogLevel::kInfo;

  // Each visit of the drag race and the open world is recorded on a fixed frame time, and a
  // run that sets a best time is kept beside the store (replays, ghosts).
  bool recordRuns = false;
  // The frames a second of a recorded visit; 0: each frame's own time (the window's), noted.
  int recordedFrameRate = 60;

  // The simulated ad network's luck (which loads find an ad, how long they take) differs from
  // run to run, as a real network's does, rather than repeating for reproducible runs.
  bool freshAdLuck = false;
};

// The game, assembled: an engine with every service installed (store, fonts, the simulated ad
// network, physics, sound, renderer, input) and every scene registered, nothing loaded yet.
class Game {
 public:
  // nullptr, with one line in `error`, where a backend that was asked for cannot start (no
  // window, no OpenGL ES, no temporary folder). A missing font or sound device is not fatal:
  // the log says so and the game goes on.
  //
  // The store comes first: a data folder that another running game holds, or whose store is a
  // FIFO, a socket or a device, is refused before anything is read or any window opens; then
  // `store_refused` (when given) is set, and the run ends with status 2.
  static std::unique_ptr<Game> Assemble(const GameBackends& backends, std::string& error,
                                        bool* store_refused = nullptr);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  host::Engine& engine() { return *engine_; }
  // The window's devices; nullptr unless the display is a window.
  host::SdlDevices* devices() { return devices_.get(); }

 private:
  Game() = default;
  std::unique_ptr<host::TemporaryFolder> temporary_;
  std::unique_ptr<host::Engine> engine_;
  std::unique_ptr<host::SdlDevices> devices_;
};

// The line that says a scene index names no scene, listing the scenes there are.
std::string NoSuchScene(int scene);

// Puts the renderer on the quality level named `name` ("High"), where there is one.
void UseQualityLevel(host::Renderer& renderer, const std::string& name);

}  // namespace app
