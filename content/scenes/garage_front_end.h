#pragma once

#include "host/engine.h"

namespace content {

// Paths (from the garage's root objects) of the front end's garage parts.
namespace garage {
inline constexpr const char* kBackground = "BackgroundCanvas";
inline constexpr const char* kBackground1 = "BackgroundCanvas/Background1";
inline constexpr const char* kBackground2 = "BackgroundCanvas/Background2";
inline constexpr const char* kGalleryButton = "Canvas/GalleryButton";
inline constexpr const char* kVideoButton = "Canvas/VideoButton";
inline constexpr const char* kVideoHint = "Canvas/VideoButton/Hint";
inline constexpr const char* kSettingsButton = "Canvas/SettingsButton";
inline constexpr const char* kOptionsScreen = "Canvas/OptionsScreen";
}  // namespace garage

// The slideshow behind the garage menu (built first, so it lies below everything).
void BuildMenuBackground(host::Engine& engine);
// The ad manager, the stored settings, the rewarded-video button, the gallery button and the
// settings screen of the garage, on `canvas`.
void BuildGarageFrontEnd(host::Engine& engine, host::SceneObject& canvas);

}  // namespace content
