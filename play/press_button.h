#pragma once

#include <string_view>

#include "host/engine.h"

namespace content {

// Presses the button at `path` ("Canvas/BottomBar/DriveButton") as a finger does: down, then up,
// at the centre of where the layout puts it on the screen, through the pointer feed; the click
// arrives in the next frame's input phase. Writes an error line and returns false when there is
// no such button shown on the screen, or when something else lies over its centre.
bool PressButton(host::Engine& engine, std::string_view path, int pointer = 0);

// Holds a finger down on the button at `path`, or lifts it, at its centre (see PressButton).
bool HoldButton(host::Engine& engine, std::string_view path, int pointer);
void LiftFinger(host::Engine& engine, std::string_view path, int pointer);

}  // namespace content
