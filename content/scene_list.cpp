#include "content/scene_list.h"

#include "content/open_world_scene.h"

namespace content {

void RegisterScenes(host::Engine& engine) {
  engine.RegisterScene(kOpenWorldScene, "open world", BuildOpenWorld);
}

}  // namespace content
