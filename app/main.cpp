// The `drive` executable: picks the backends and runs the game's scene list.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "beauty_shots.h"
#include "game.h"
#include "host/engine.h"
#include "host/image/png_encoder.h"
#include "host/render/renderer.h"
#include "host/run_recorder.h"
#include "options.h"
#include "play/autoplay.h"
#include "play/screen_moments.h"
#include "window_game.h"

namespace {

// Draws a scene off-screen for a number of frames of exactly 1/60 s and writes the last one as
// a PNG. The picture is written whole or not at all.
int Screenshot(const app::Options& options) {
  const content::ScreenMoment* moment = nullptr;
  for (const auto& m : content::ScreenMoments())
    if (m.name == options.moment) moment = &m;
  if (!options.moment.empty() && moment == nullptr) {
    std::cerr << "drive: unknown moment '" << app::Printable(options.moment) << "' (see --help)"
              << std::endl;
    return 2;
  }
  std::string error;
  if (!app::PictureFolderExists(options.screenshot, error)) {
    std::cerr << "drive: " << error << std::endl;
    return 2;
  }
  app::GameBackends backends;
  backends.display = app::GameBackends::Display::kOffscreen;
  backends.physics = app::GameBackends::Physics::kKinematic;
  backends.RecordSoundTo(options.sound_out);
  backends.printFrom = options.log_level;
  // Like an autoplay, a screenshot must not touch the player's coins or cars: no data folder.
  auto game = app::Game::Assemble(backends, error);
  if (!game) {
    std::cerr << "drive: " << error << std::endl;
    return 2;
  }
  host::Engine& engine = game->engine();
  const int scene = moment ? moment->scene : options.scene;
  if (!engine.HasScene(scene)) {
    std::cerr << "drive: " << app::NoSuchScene(scene) << std::endl;
    return 2;
  }
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(options.width, options.height, false);
  // A still is worth smoother edges than a frame at speed: the "High" level.
  app::UseQualityLevel(renderer, "High");
  engine.time().captureFrameRate = 60;
  engine.LoadScene(scene);
  for (int i = 0; i < options.frames; ++i) engine.Step(1.0f / 60.0f);
  int status = 0;
  if (moment && !moment->play(engine)) {
    std::cerr << "drive: the game did not reach the moment '" << moment->name << "'" << std::endl;
    status = 2;
  }
  try {
    host::RgbImage image = renderer.ReadBackScreen();
    host::WritePng(options.screenshot, image);
    std::cout << "drive: wrote " << app::Printable(options.screenshot, app::kLongestPath) << " (" << image.width() << "x"
              << image.height() << ", scene " << scene << ", " << options.frames << " frames, "
              << renderer.stats().drawCalls << " draw calls, " << renderer.stats().triangles
              << " triangles)" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "drive: " << app::Printable(e.what(), app::kLongestPath) << std::endl;
    status = 2;
  }
  return status;
}

// A headless run of one part of the game that plays itself.
int Autoplay(const app::Options& options, const content::Autoplay& autoplay) {
  app::GameBackends backends;
  backends.physics = autoplay.simulated_physics ? app::GameBackends::Physics::kBullet
                                                : app::GameBackends::Physics::kKinematic;
  // An autoplay keeps its data in a fresh temporary folder unless told where: it must not
  // spend or pay the player's coins.
  backends.dataFolder = options.data_dir;
  backends.RecordSoundTo(options.sound_out);
  backends.printFrom = options.log_level;
  backends.recordRuns = true;
  backends.recordedFrameRate = autoplay.frame_rate;
  std::string error;
  bool store_refused = false;
  auto game = app::Game::Assemble(backends, error, &store_refused);
  if (!game) {
    std::cerr << "drive: " << error << std::endl;
    return store_refused ? 2 : 1;
  }
  return autoplay.run(game->engine());
}

// Plays a recorded run again headless on Bullet: the same frames, fed the same input, must end
// with the outcome the recording holds (its time and the car's pose, bit for bit).
int Replay(const app::Options& options) {
  std::string error;
  auto recording = host::ReadRunRecording(options.replay, error);
  if (!recording) {
    std::cerr << "drive: cannot replay: " << error << std::endl;
    return 2;
  }
  app::GameBackends backends;
  backends.physics = app::GameBackends::Physics::kBullet;
  backends.printFrom = options.log_level;
  auto game = app::Game::Assemble(backends, error);
  if (!game) {
    std::cerr << "drive: " << error << std::endl;
    return 2;
  }
  host::Engine& engine = game->engine();
  if (!engine.HasScene(recording->scene)) {
    std::cerr << "drive: cannot replay: " << app::NoSuchScene(recording->scene) << std::endl;
    return 2;
  }
  engine.Get<host::Renderer>().screen.SetCurrent(recording->screenWidth, recording->screenHeight,
                                                 false);
  auto& recorder = engine.Get<host::RunRecorder>();
  recorder.Replay(*recording);
  engine.LoadScene(recording->scene);
  for (std::uint32_t frame = 0; frame < recording->frames; ++frame) {
    recorder.FeedNextFrame();
    engine.Step(recorder.FrameTime(recording->frameRate > 0 ? 1.0f / recording->frameRate
                                                           : 1.0f / 60.0f));
  }
  const std::string& replayed = recorder.replayedOutcome();
  std::cout << "drive: replayed " << recording->frames << " frames of scene " << recording->scene
            << std::endl;
  std::cout << "drive: recorded " << recording->outcome << std::endl;
  std::cout << "drive: replayed " << (replayed.empty() ? "no finish" : replayed) << std::endl;
  if (replayed != recording->outcome) {
    std::cerr << "drive: the replay did not end as the run was recorded" << std::endl;
    return 1;
  }
  std::cout << "drive: the replay ends as recorded, to the last bit" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "drive: " << error << std::endl;
    return 2;
  }
  size_t width = 0;
  for (const auto& a : content::Autoplays()) width = std::max(width, a.name.size());
  std::vector<std::string> listing;
  for (const auto& a : content::Autoplays())
    listing.push_back(a.name + std::string(width + 2 - a.name.size(), ' ') + a.summary);
  listing.push_back("");
  listing.push_back("moments:");
  for (const auto& m : content::ScreenMoments())
    listing.push_back(m.name +
                      std::string(width + 2 > m.name.size() ? width + 2 - m.name.size() : 1, ' ') +
                      m.summary);
  if (options->help) {
    std::cout << app::HelpText(listing);
    return 0;
  }
  // A data folder is a folder: relative to the working one, and never a file.
  if (!options->data_dir.empty()) {
    auto named = app::DataFolder(options->data_dir, error);
    if (!named) {
      std::cerr << "drive: " << error << std::endl;
      return 2;
    }
    options->data_dir = named->string();
  }
  if (!options->replay.empty()) return Replay(*options);
  if (!options->screenshot.empty()) return Screenshot(*options);
  if (options->beauty_seconds > 0) return app::RunBeautyShots(*options);
  if (options->autoplay.empty()) return app::PlayInWindow(*options);
  const content::Autoplay* autoplay = nullptr;
  for (const auto& a : content::Autoplays())
    if (a.name == options->autoplay) autoplay = &a;
  if (autoplay == nullptr) {
    std::cerr << "drive: unknown autoplay '" << app::Printable(options->autoplay)
              << "' (see --help)" << std::endl;
    return 2;
  }
  return Autoplay(*options, *autoplay);
}
