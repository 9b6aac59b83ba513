/*
 * Holds the table that ties each scene's number to its name and builder, and walks it to register
 * them all with the engine.
 */
#include "content/scenes/scene_list.h"

#include <array>

#include "content/scenes/drag_race_scene.h"
#include "content/scenes/free_mode_scene.h"
#include "content/scenes/garage_scene.h"
#include "content/scenes/open_world_scene.h"

namespace content {

std::span<const SceneOfTheGame> Scenes() {
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr std::array<SceneOfTheGame, 5> kScenes = {{
      {kGarageScene, "garage", BuildGarage},
      {kDragRaceScene, "drag race", BuildDragRace},
      {kFreeModeScene, "free mode: harbour", BuildFreeMode},
      {kFreeMode1Scene, "free mode: airfield", BuildFreeMode1},
      {kOpenWorldScene, "open world", BuildOpenWorld},
  }};
  return kScenes;
}

void RegisterScenes(host::Engine& engine) {
  for (const SceneOfTheGame& scene : Scenes())
    engine.RegisterScene(scene.number, scene.name, scene.build);
}

}  // namespace content
