// The `drive` executable: picks the backends and runs the game's scene list.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay.h"
#include "content/scene_list.h"
#include "host/engine.h"
#include "host_kinematic/kinematic_physics.h"
#include "host_sqlite/sqlite_preferences.h"
#include "options.h"

namespace {

constexpr const char* kStoreFile = "preferences.sqlite3";

void PrintLog(host::Log& log) {
  log.AddSink([](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::kError)
      std::cerr << "error: " << line << std::endl;
    else
      std::cout << line << std::endl;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "drive: " << error << std::endl;
    return 2;
  }
  std::vector<std::string> listing;
  for (const auto& a : content::Autoplays()) listing.push_back(a.name + "  " + a.summary);
  if (options->help) {
    std::cout << app::HelpText(listing);
    return 0;
  }
  if (options->autoplay.empty()) {
    std::cerr << "drive: this build has no window yet; choose a headless run with --autoplay NAME"
                 " (see --help)"
              << std::endl;
    return 2;
  }
  const content::Autoplay* autoplay = nullptr;
  for (const auto& a : content::Autoplays())
    if (a.name == options->autoplay) autoplay = &a;
  if (autoplay == nullptr) {
    std::cerr << "drive: unknown autoplay '" << options->autoplay << "' (see --help)" << std::endl;
    return 2;
  }

  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  host::Engine engine(std::move(services));
  PrintLog(engine.log());
  if (!options->data_dir.empty()) {
    std::filesystem::path file = std::filesystem::path(options->data_dir) / kStoreFile;
    engine.SetPreferences(std::make_unique<host::SqlitePreferences>(file, engine.log()));
  }
  content::RegisterScenes(engine);
  return autoplay->run(engine);
}
