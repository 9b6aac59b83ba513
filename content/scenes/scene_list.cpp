#include "content/scenes/scene_list.h"

#include "content/scenes/drag_race_scene.h"
#include "content/scenes/free_mode_scene.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/open_world_scene.h"

namespace content {

void RegisterScenes(host::Engine& engine) {
  engine.RegisterScene(kGarageScene, "garage", BuildGarage);
  engine.RegisterScene(kDragRaceScene, "drag race", BuildDragRace);
  engine.RegisterScene(kFreeModeScene, "free mode: harbour", BuildFreeMode);
  engine.RegisterScene(kFreeMode1Scene, "free mode: airfield", BuildFreeMode1);
  engine.RegisterScene(kOpenWorldScene, "open world", BuildOpenWorld);
}

}  // namespace content
