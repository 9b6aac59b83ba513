#include "game.h"

#include <algorithm>
#include <exception>
#include <random>
#include <vector>

#include "console_log.h"
#include "content/scenes/scene_list.h"
#include "host/ads.h"
#include "host/input.h"
#include "host/render/renderer.h"
#include "host/run_recorder.h"
#include "host_ads/simulated_ad_network.h"
#include "host_bullet/bullet_physics.h"
#include "host_freetype/freetype_fonts.h"
#include "host_gles/gles_backend.h"
#include "host_kinematic/kinematic_physics.h"
#include "host_openal/openal_audio.h"
#include "player_store.h"

namespace app {
namespace {

// The keys move the steering and throttle axes this far a second: full travel in a third of a
// second, as a thumb on a stick would.
constexpr float kKeyAxisSpeed = 3;

std::unique_ptr<host::PhysicsBackend> MakePhysics(GameBackends::Physics physics) {
  if (physics == GameBackends::Physics::kKinematic)
    return std::make_unique<host::KinematicPhysics>();
  return std::make_unique<host::BulletPhysics>();
}

}  // namespace

std::unique_ptr<Game> Game::Assemble(const GameBackends& backends, std::string& error,
                                     bool* store_refused) {
  if (store_refused != nullptr) *store_refused = false;
  std::unique_ptr<Game> game(new Game());
  host::EngineServices services;
  services.physics = MakePhysics(backends.physics);
  game->engine_ = std::make_unique<host::Engine>(std::move(services));
  host::Engine& engine = *game->engine_;
  if (backends.printLog) PrintLog(engine.log(), backends.printFrom);

  // The folder is this game's before anything is read or shown.
  std::filesystem::path folder = backends.dataFolder;
  if (folder.empty()) {
    try {
      game->temporary_ = std::make_unique<host::TemporaryFolder>("drive");
    } catch (const std::exception& e) {
      error = e.what();
      return nullptr;
    }
    folder = game->temporary_->path();
  }
  if (!UseStore(engine, folder, error, backends.keepStore)) {
    if (store_refused != nullptr) *store_refused = true;
    return nullptr;
  }

  host::Renderer& renderer = engine.Get<host::Renderer>();
  switch (backends.display) {
    case GameBackends::Display::kNone:
      break;
    case GameBackends::Display::kOffscreen: {
      auto offscreen = host::MakeGlesOffscreenBackend(error);
      if (!offscreen) {
        error = "no OpenGL ES off-screen context: " + error;
        return nullptr;
      }
      renderer.SetBackend(std::move(offscreen));
      break;
    }
    case GameBackends::Display::kWindow: {
      renderer.screen.SetCurrent(backends.width, backends.height, backends.fullscreen);
      auto window = host::MakeGlesWindowBackend(renderer.screen, "drive", error);
      if (!window) {
        error = "cannot open a window: " + error;
        return nullptr;
      }
      renderer.SetBackend(std::move(window));
      game->devices_ = std::make_unique<host::SdlDevices>();
      if (!game->devices_->Open(error)) {
        error = "cannot read the window's devices: " + error;
        return nullptr;
      }
      break;
    }
  }
  // Without fonts the labels stay blank; the fonts' backend says so in the log.
  host::UseFreeTypeFonts(engine);
  // No ad traffic leaves the machine: the game's ads come from the simulated network.
  host::SimulatedAdNetwork::Settings ads;
  if (backends.freshAdLuck) ads.seed = std::random_device{}();
  engine.Install(std::make_unique<host::Ads>())
      .Install(std::make_unique<host::SimulatedAdNetwork>(ads));
  if (backends.sound == GameBackends::Sound::kDevice) host::UseOpenAl(engine);
  if (backends.sound == GameBackends::Sound::kWaveFile) {
    auto wave = host::MakeOpenAlWaveBackend(backends.soundFile, error, &engine.log());
    if (!wave) {
      error = "sound output: " + error;
      return nullptr;
    }
    engine.audio().SetBackend(std::move(wave));
  }
  engine.Get<host::Input>().keyAxisSpeed = kKeyAxisSpeed;
  if (backends.recordRuns)
    engine.Get<host::RunRecorder>().RecordScenes(
        {content::kDragRaceScene, content::kOpenWorldScene}, backends.recordedFrameRate, folder);

  content::RegisterScenes(engine);
  return game;
}

std::string NoSuchScene(int scene) {
  std::string scenes;
  for (const content::SceneOfTheGame& s : content::Scenes())
    scenes += (scenes.empty() ? "" : ", ") + std::to_string(s.number) + " " + s.name;
  return "there is no scene " + std::to_string(scene) + " (" + scenes + ")";
}

void UseQualityLevel(host::Renderer& renderer, const std::string& name) {
  const std::vector<std::string> levels = renderer.quality.names();
  auto level = std::find(levels.begin(), levels.end(), name);
  if (level != levels.end()) renderer.quality.SetLevel(static_cast<int>(level - levels.begin()));
}

Game::~Game() {
  // The engine takes its scene and then its store with it (the store's last transaction ends),
  // before the window's devices close and the temporary folder goes.
  engine_.reset();
  devices_.reset();
}

}  // namespace app
