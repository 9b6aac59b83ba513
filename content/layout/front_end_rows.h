#pragma once

#include "host/engine.h"

// The front end's parts as the screens' layouts lay them out with their own rows.
namespace content::layout {

// The pause button's face, the pause panel with its options and credits pages and the leaving
// screen, on the playing scene's canvas `canvas`; then the ad cards.
void ApplyPlayFrontEnd(host::Engine& engine, host::SceneObject& canvas);
// The garage's gallery, video and settings buttons, its options screen and slideshow; then the
// ad cards.
void ApplyGarageFrontEnd(host::Engine& engine);

}  // namespace content::layout
