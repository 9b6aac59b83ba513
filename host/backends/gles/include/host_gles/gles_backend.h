#pragma once

#include <memory>
#include <string>

#include "host/engine.h"
#include "host/render/render_backend.h"

namespace host {

// The OpenGL ES 3.0 renderer drawing off-screen through EGL: Mesa's surfaceless platform, or a
// device or pbuffer display where that is missing. Needs no display: tests, screenshots and
// image sequences. Returns nullptr and sets `error` to one line naming what failed.
std::unique_ptr<RenderBackend> MakeGlesOffscreenBackend(std::string& error);

// The same renderer in an SDL2 window of the screen's current size titled `title`.
std::unique_ptr<RenderBackend> MakeGlesWindowBackend(const Screen& screen, const char* title,
                                                     std::string& error);

// Puts the engine's renderer on the off-screen (or window) renderer. Where the context cannot
// be made it writes one error line naming what failed, keeps the none backend so the game goes
// on, and returns false.
bool UseGlesOffscreen(Engine& engine);
bool UseGlesWindow(Engine& engine, const char* title);

}  // namespace host
