#pragma once

#include <string>

#include "content/scenes/open_world_scene.h"
#include "host_fixture.h"

namespace test {

// The open world with car 0 ("SportsCar (2)"); frames of exactly one physics step.
class OpenWorldTest : public HostTest {
 protected:
  OpenWorldTest() {
    engine->RegisterScene(4, "open world", content::BuildOpenWorld);
    engine->LoadScene(4);
    car = engine->FindObject("SportsCar (2)");
    Step();
  }
  void Step(int frames = 1) { Frames(frames, 0.02f); }
  host::SceneObject& Find(const std::string& path) {
    host::SceneObject* o = engine->FindByPath(path);
    if (o == nullptr) ADD_FAILURE() << "no object " << path;
    return o ? *o : *car;
  }
  bool Shown(const std::string& path) { return Find(path).activeInScene(); }
  // The car drives into `target` (a marker, a gate) and on, far away from everything.
  void DriveInto(host::SceneObject& target) {
    car->SetPosition(target.position());
    Step(2);
    car->SetPosition({5000, 0, 5000});
    Step(1);
  }

  host::SceneObject* car = nullptr;
};

}  // namespace test
