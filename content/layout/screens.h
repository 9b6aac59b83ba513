#pragma once

#include "host/engine.h"

namespace content {

// The drag race's interface objects: its canvas, and the others by their paths from it. Its
// scene makes them, its screen lays them out, and the autoplay and tests press them.
inline constexpr const char* kDragCanvasName = "Canvas";
inline constexpr const char* kGearUpButtonPath = "GearUpButton";
inline constexpr const char* kGearDownButtonPath = "GearDownButton";
inline constexpr const char* kNitroButtonPath = "NitroButton";
inline constexpr const char* kGameOverPanelPath = "GameOverPanel";
inline constexpr const char* kResultTextPath = "GameOverPanel/ResultText";
inline constexpr const char* kRestartButtonPath = "GameOverPanel/RestartButton";

}  // namespace content

// The screens of the game as a player sees them: each call lays out the interface objects its
// scene's builder made (and the captions, icons and backgrounds that go with them), and is the
// last call of that builder.
namespace content::layout {

// The garage: coins, the car's name plate, browse arrows, buy, the bottom bar (drive, traffic,
// race, single and multiplayer), customize and the panels the menu slides in.
void LayOutGarageScreen(host::Engine& engine);

// The open world: the driving buttons where the thumbs rest, the speedometer, coins and
// distance, pause, and the mission screen with its countdown, counter and end panels.
void LayOutDrivingScreen(host::Engine& engine);
void LayOutMissionScreen(host::Engine& engine);
// The open world's builder lays out both, with the pause menu and the ad cards.
void LayOutOpenWorldScreens(host::Engine& engine);

// The free modes: the touch controls, the help panel and the way back to the garage.
void LayOutFreeModeScreen(host::Engine& engine);

// The drag race: three gauges, the gear, gear and nitro buttons, the countdown and the finish
// panel; with the pause menu and the ad cards. The garage's layout also takes its front end
// (video, settings and gallery buttons, the options screen) and the ad cards.
void LayOutRaceScreen(host::Engine& engine);

// The ad cards alone, on their own canvas over everything (each screen above includes them).
void LayOutAdScreen(host::Engine& engine);

}  // namespace content::layout
