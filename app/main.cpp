// The `drive` executable: picks the backends and runs the game's scene list.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "beauty_shots.h"
#include "console_log.h"
#include "content/autoplay.h"
#include "content/scene_list.h"
#include "content/screen_moments.h"
#include "host/ads.h"
#include "host/engine.h"
#include "host/image/png_encoder.h"
#include "host/render/renderer.h"
#include "host/temporary_folder.h"
#include "host_ads/simulated_ad_network.h"
#include "host_bullet/bullet_physics.h"
#include "host_freetype/freetype_fonts.h"
#include "host_gles/gles_backend.h"
#include "host_kinematic/kinematic_physics.h"
#include "host_sqlite/sqlite_preferences.h"
#include "options.h"
#include "player_store.h"
#include "window_game.h"

namespace {

// Draws a scene off-screen for a number of frames of exactly 1/60 s and writes the last one as
// a PNG. The picture is written whole or not at all.
int Screenshot(const app::Options& options) {
  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  host::Engine engine(std::move(services));
  app::PrintLog(engine.log());
  if (!host::UseGlesOffscreen(engine)) return 2;  // the renderer has said what failed
  host::UseFreeTypeFonts(engine);                 // without fonts the labels stay blank; it says so
  // The ads a player sees come from the simulated network, as in an autoplay.
  engine.Install(std::make_unique<host::Ads>())
      .Install(std::make_unique<host::SimulatedAdNetwork>());
  content::RegisterScenes(engine);
  const content::ScreenMoment* moment = nullptr;
  for (const auto& m : content::ScreenMoments())
    if (m.name == options.moment) moment = &m;
  if (!options.moment.empty() && moment == nullptr) {
    std::cerr << "drive: unknown moment '" << app::Printable(options.moment) << "' (see --help)"
              << std::endl;
    return 2;
  }
  const int scene = moment ? moment->scene : options.scene;
  if (!engine.HasScene(scene)) {
    std::cerr << "drive: there is no scene " << scene << " (0 garage, 1 drag race, 4 open world)"
              << std::endl;
    return 2;
  }
  // Like an autoplay, a screenshot must not touch the player's coins or cars.
  std::unique_ptr<host::TemporaryFolder> temporary = app::UseTemporaryStore(engine);
  if (!temporary) return 2;
  host::Renderer& renderer = engine.Get<host::Renderer>();
  renderer.screen.SetResolution(options.width, options.height, false);
  // A still is worth smoother edges than a frame at speed: the "High" level.
  const std::vector<std::string> levels = renderer.quality.names();
  auto high = std::find(levels.begin(), levels.end(), "High");
  if (high != levels.end()) renderer.quality.SetLevel(static_cast<int>(high - levels.begin()));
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
  engine.SetPreferences(nullptr);  // closes the store before its folder goes
  return status;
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

  host::EngineServices services;
  if (autoplay->simulated_physics)
    services.physics = std::make_unique<host::BulletPhysics>();
  else
    services.physics = std::make_unique<host::KinematicPhysics>();
  host::Engine engine(std::move(services));
  app::PrintLog(engine.log());
  // An autoplay keeps its data in a fresh temporary folder unless told where: it must not
  // spend or pay the player's coins.
  std::unique_ptr<host::TemporaryFolder> temporary;
  if (options->data_dir.empty()) {
    temporary = app::UseTemporaryStore(engine);
    if (!temporary) return 1;
  } else if (!app::UseStore(engine, options->data_dir)) {
    return 2;
  }
  // No ad traffic leaves the machine: the game's ads come from the simulated network.
  engine.Install(std::make_unique<host::Ads>())
      .Install(std::make_unique<host::SimulatedAdNetwork>());
  content::RegisterScenes(engine);
  int status = autoplay->run(engine);
  engine.SetPreferences(nullptr);  // closes the store before its folder goes
  return status;
}
