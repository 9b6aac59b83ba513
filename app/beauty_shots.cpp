#include "beauty_shots.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "content/scenes/scene_numbers.h"
#include "game.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "play/waterfront_cruise.h"
#include "screenshots/beauty_shot_extra_fine.h"

namespace app {

void PrepareCaptureRenderer(host::Engine& engine) {
  host::Renderer& renderer = engine.Get<host::Renderer>();
  // Nobody sees the screen: keep what the cameras draw there small.
  renderer.screen.SetResolution(320, 200, false);
  // A beauty shot is worth smoother edges than a frame at speed, as a screenshot is.
  UseQualityLevel(renderer, "High");
}

int RunBeautyShots(const Options& options) {
  GameBackends backends;
  backends.display = GameBackends::Display::kOffscreen;
  backends.physics = GameBackends::Physics::kKinematic;
  backends.RecordSoundTo(options.sound_out);
  backends.printFrom = options.log_level;
  // Like an autoplay, a capture must not touch the player's coins or cars: no data folder.
  std::string failure;
  auto game = Game::Assemble(backends, failure);
  if (!game) {
    std::cerr << "drive: " << failure << std::endl;
    return 2;
  }
  host::Engine& engine = game->engine();
  const int scene = options.scene_given ? options.scene : content::kOpenWorldScene;
  if (!engine.HasScene(scene)) {
    std::cerr << "drive: " << NoSuchScene(scene) << std::endl;
    return 2;
  }
  // The sequence goes under --out, which the capture takes as the working folder.
  if (!options.out.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (!error) std::filesystem::current_path(options.out, error);
    if (error) {
      std::cerr << "drive: cannot write into '" << Printable(options.out, kLongestPath)
                << "': " << error.message()
                << std::endl;
      return 1;
    }
  }
  PrepareCaptureRenderer(engine);

  engine.LoadScene(scene);
  host::Camera* camera = engine.FindFirst<host::Camera>();
  if (camera == nullptr) {
    std::cerr << "drive: scene " << scene << " has no camera to capture" << std::endl;
    return 2;
  }
  if (scene == content::kOpenWorldScene) content::StartWaterfrontCruise(engine);
  BeautyShotExtraFine& added = camera->object().Add<BeautyShotExtraFine>();
  added.duration = static_cast<float>(options.beauty_seconds);
  if (options.size_given) {
    added.TargetResolutionWidth = options.width;
    added.TargetResolutionHeight = options.height;
  }
  host::Ref<BeautyShotExtraFine> shot(added);

  // The capture quits when it is done; the bound only guards against a scene that never ends.
  const long bound = static_cast<long>(std::ceil(options.beauty_seconds * added.frameRate)) + 600;
  while (!engine.quitRequested() && engine.time().frameCount < bound) engine.Step(1.0f / 60.0f);
  int status = 0;
  if (!shot) {
    std::cerr << "drive: the capture was removed before it ended" << std::endl;
    status = 1;
  } else if (!shot->failure().empty()) {
    status = 1;  // its error line is written
  } else if (!engine.quitRequested()) {
    std::cerr << "drive: the capture did not end within " << bound << " frames" << std::endl;
    status = 1;
  } else {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(shot->_folder, error);
    std::cout << "drive: wrote " << shot->framesCaptured() << " frames of " << shot->_result.width()
              << "x" << shot->_result.height() << " to " << Printable(folder.native(), kLongestPath)
              << std::endl;
  }
  return status;
}

}  // namespace app
