#include "beauty_shots.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "content/models/car_model.h"
#include "content/scenes/open_world_scene.h"
#include "content/scenes/scene_list.h"
#include "content/world/world_map.h"
#include "game.h"
#include "host/physics.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "screenshots/beauty_shot_extra_fine.h"

namespace app {
namespace {

// Drives its car along a looped route at a steady speed, steering at a point a little ahead
// with a limited turn rate, as a calm driver on an empty road would.
class Autopilot : public host::Behaviour {
 public:
  std::vector<host::Vec3> route;
  float speed = 22;        // units a second (~80 km/h)
  float lookAhead = 14;    // units
  float maxTurnRate = 40;  // degrees a second

  void onStart() override {
    object().SetPosition(route[0]);
    object().SetEulerAngles({0, Heading(route[1] - route[0]), 0});
  }

  void onFrame() override {
    const float dt = engine().time().frameTime;
    host::Vec3 at = object().position();
    for (size_t tries = 0; tries < route.size() && Flat(route[next_] - at) < lookAhead; ++tries)
      next_ = (next_ + 1) % route.size();
    float yaw = object().eulerAngles().y;
    float turn = std::remainder(Heading(route[next_] - at) - yaw, 360.0f);
    yaw += std::clamp(turn, -maxTurnRate * dt, maxTurnRate * dt);
    const float r = yaw * host::kDegToRad;
    at += host::Vec3{std::sin(r), 0, std::cos(r)} * (speed * dt);
    at.y = route[next_].y;
    object().SetPosition(at);
    object().SetEulerAngles({0, yaw, 0});
  }

 private:
  static float Flat(host::Vec3 v) { return std::hypot(v.x, v.z); }
  static float Heading(host::Vec3 v) { return std::atan2(v.x, v.z) / host::kDegToRad; }
  size_t next_ = 1;
};

}  // namespace

void PrepareCaptureRenderer(host::Engine& engine) {
  host::Renderer& renderer = engine.Get<host::Renderer>();
  // Nobody sees the screen: keep what the cameras draw there small.
  renderer.screen.SetResolution(320, 200, false);
  // A beauty shot is worth smoother edges than a frame at speed, as a screenshot is.
  UseQualityLevel(renderer, "High");
}

bool StartOpenWorldAutopilot(host::Engine& engine) {
  for (const char* name : content::kPlayerCarNames) {
    host::SceneObject* car = engine.FindObject(name);  // the active one: the chosen car
    if (car == nullptr) continue;
    // Moved by its pose alone: nothing may push it off the road.
    if (host::RigidBody* body = car->Get<host::RigidBody>()) body->isKinematic = true;
    // The waterfront course runs along its roads and comes back to its start.
    car->Add<Autopilot>().route =
        content::OpenWorldMap().areas[static_cast<size_t>(content::MapArea::kWaterfront)].course;
    return true;
  }
  return false;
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
  if (scene == content::kOpenWorldScene) StartOpenWorldAutopilot(engine);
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
