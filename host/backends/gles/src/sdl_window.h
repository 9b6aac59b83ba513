#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "host/render/screen.h"

namespace host {

// An SDL2 window with an OpenGL ES 3.0 context.
class SdlWindow {
 public:
  bool Open(const Screen& screen, const char* title, std::string& error);
  ~SdlWindow();

  // Carries out a screen request, applies the swap interval, and writes the window's drawable
  // size back to the screen. (The mouse is the window's devices' to show or capture.)
  void Update(Screen& screen, int vsync_count);
  void Swap();
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
  int vsync_ = -1;
  bool modes_listed_ = false;
};

}  // namespace host
