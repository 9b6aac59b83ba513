/*
 * Hands the engine an index, a readable name and a builder for each scene; the builders are passed
 * as functions and none is called here, so registering creates no objects.
 */
#include "content/scene_list.h"

#include "content/drag_race_scene.h"
#include "content/free_mode_scene.h"
#include "content/garage_scene.h"
#include "content/open_world_scene.h"

namespace content {

void RegisterScenes(host::Engine& engine) {
  engine.RegisterScene(kGarageScene, "garage", BuildGarage);
  engine.RegisterScene(kDragRaceScene, "drag race", BuildDragRace);
  engine.RegisterScene(kFreeModeScene, "free mode: harbour", BuildFreeMode);
  engine.RegisterScene(kFreeMode1Scene, "free mode: airfield", BuildFreeMode1);
  engine.RegisterScene(kOpenWorldScene, "open world", BuildOpenWorld);
}

}  // namespace content
