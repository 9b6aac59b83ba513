#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/engine.h"

class AdManager;
class OptionsScreen;
class PauseMenuController;

namespace content {

// Paths of the pause menu's parts (below the canvas it is built on), for autoplays and tests.
namespace pause_menu {
inline constexpr const char* kController = "PauseMenu";
inline constexpr const char* kOverlay = "PauseOverlay";
inline constexpr const char* kPanel = "PausePanel";
inline constexpr const char* kResumeButton = "PausePanel/ResumeButton";
inline constexpr const char* kOptionsButton = "PausePanel/OptionsButton";
inline constexpr const char* kCreditsButton = "PausePanel/CreditsButton";
inline constexpr const char* kGarageButton = "PausePanel/GarageButton";
inline constexpr const char* kOptionsPage = "OptionsPage";
inline constexpr const char* kOptionsBack = "OptionsPage/BackButton";
inline constexpr const char* kCreditsPage = "CreditsPage";
inline constexpr const char* kCreditsBack = "CreditsPage/BackButton";
inline constexpr const char* kLeaving = "LeavingScreen";
// Where the panel stands when it is open, when moved aside, and when hidden above the screen.
inline constexpr float kAsideX = -540;
inline constexpr float kHiddenY = 1300;
}  // namespace pause_menu

// Paths of the drawn ad cards (from the scene's roots).
namespace ad_screen {
inline constexpr const char* kRoot = "AdScreen";
inline constexpr const char* kInterstitialClose = "AdScreen/Interstitial/CloseButton";
inline constexpr const char* kRewardedVideoClose = "AdScreen/RewardedVideo/CloseButton";
}  // namespace ad_screen

// The part of a playing scene that the pause menu works on, as paths from the scene's roots
// ("Canvas/PauseButton").
struct PlayScreen {
  std::string canvas;                 // the interface the pause panel is added to
  std::string pauseButton;            // gets the pause button; made on the canvas when missing
  std::array<std::string, 3> hidden;  // hidden while the overlay fades in
  // Hidden when the player leaves for the garage (up to four; the leaving screen is shown).
  std::vector<std::string> hiddenWhenLeaving;
  // The back request (Escape, a phone's back key) pauses; false where the scene's own script
  // answers it (the drag race quits on it).
  bool backPauses = true;
};

// The pause menu of a playing scene: the pause button, the overlay, the panel with its main,
// options and credits pages and their animations, the back request, and the interface sounds.
PauseMenuController& BuildPauseMenu(host::Engine& engine, const PlayScreen& screen);
// The scene's ad manager, and the cards of the ads it shows.
AdManager& BuildAdManager(host::Engine& engine);
// The stored settings applied at scene start, and the frame rate.
void BuildSceneSettings(host::Engine& engine);
// Everything the front end adds to a playing scene: pause menu, ad manager and settings.
void BuildPlayFrontEnd(host::Engine& engine, const PlayScreen& screen);

// The options screen on `parent`, closed by its own close button when `closable`.
OptionsScreen& BuildOptionsScreen(host::Engine& engine, host::SceneObject& parent, bool closable);

}  // namespace content
