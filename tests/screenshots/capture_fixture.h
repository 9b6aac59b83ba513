#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "host/render/camera.h"
#include "host/temporary_folder.h"
#include "host_fixture.h"
#include "screenshots/beauty_shot_extra_fine.h"

namespace test {

// A host whose working folder is a fresh temporary one, with a scene called "Scene" whose
// camera carries a beauty-shot capture.
class CaptureTest : public HostTest {
 protected:
  CaptureTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~CaptureTest() override {
    // The capture's writer threads finish before the folder goes.
    log.reset();
    engine.reset();
    std::filesystem::current_path(previous_);
  }

  // Puts a fresh host in place of the one there, for tables of cases that each quit.
  void FreshHost() {
    log.reset();
    engine.reset();
    host::ResetProcessState();
    host::EngineServices services;
    services.physics = std::make_unique<host::KinematicPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    log = std::make_unique<host::LogCapture>(engine->log());
  }

  // Loads "Scene": an object "Camera" with a camera and a capture of 16 x 10 pixels that
  // `setup` may change before it starts in the next frame; `scenery` adds what it looks at.
  BeautyShotExtraFine& Load(const std::function<void(BeautyShotExtraFine&)>& setup = {},
                            const std::function<void(host::Engine&)>& scenery = {}) {
    BeautyShotExtraFine* shot = nullptr;
    engine->RegisterScene(0, "Scene", [&](host::Engine& e) {
      if (scenery) scenery(e);
      host::SceneObject& o = e.CreateObject("Camera");
      o.Add<host::Camera>();
      shot = &o.Add<BeautyShotExtraFine>();
      shot->TargetResolutionWidth = 16;
      shot->TargetResolutionHeight = 10;
      if (setup) setup(*shot);
    });
    engine->LoadScene(0);
    return *shot;
  }

  // Steps frames until the capture quits, at most `limit`; returns the frames run.
  int RunUntilQuit(int limit) {
    int frames = 0;
    while (!engine->quitRequested() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  // Names of the entries of `folder` (relative to the working folder).
  static std::set<std::string> Files(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }
  // "{first}.png" to "{last}.png".
  static std::set<std::string> Numbered(long first, long last) {
    std::set<std::string> names;
    for (long i = first; i <= last; ++i) names.insert(std::to_string(i) + ".png");
    return names;
  }

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  host::TemporaryFolder folder_{"beauty-shots-test"};
  std::filesystem::path previous_;
};

}  // namespace test
