#include "sdl_window.h"

#include "host/log.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace host {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool SdlWindow::Open(const Screen& screen, const char* title, std::string& error) {
  // Only a display a player can see: SDL would otherwise fall back to its off-screen or dummy
  // drivers and run the game where nobody sees it. SDL_VIDEODRIVER, where set, still decides.
  const std::string wayland = Variable("WAYLAND_DISPLAY"), x11 = Variable("DISPLAY");
  std::string drivers;
  if (!wayland.empty()) drivers = "wayland";
  if (!x11.empty()) drivers += drivers.empty() ? "x11" : ",x11";
  if (drivers.empty() && Variable("SDL_VIDEODRIVER").empty()) {
    error = "there is no display to open a window on (DISPLAY is not set)";
    return false;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // Under X11 the context comes through GLX where the server offers OpenGL ES that way (SDL
  // goes to EGL where it does not). Mesa's software driver then hands each frame to the server
  // in shared memory; through EGL it sends the pixels down the socket, some 4 ms a 720p frame
  // against 0.5.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string named = !x11.empty() ? "DISPLAY '" + EscapeControlCharacters(x11) + "'"
                                           : "WAYLAND_DISPLAY '" + EscapeControlCharacters(wayland) + "'";
    error = "cannot reach the display " + named + " (" + SDL_GetError() + ")";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // One extra hold on the GL library for the process, so that closing a window never
  // terminates EGL and unloads the driver under the next one.
  static const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!held) {
    error = std::string("SDL_GL_LoadLibrary failed: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Without anti-aliasing the scene is drawn straight into the window, which then needs the
  // depths; with it, into a multisampled framebuffer of its own that is resolved and copied to
  // the window, which therefore never needs samples of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (screen.fullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width(),
                             screen.height(), flags);
  if (window_ == nullptr) {
    error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("SDL_GL_CreateContext(OpenGL ES 3.0) failed: ") + SDL_GetError();
    return false;
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    error = std::string("SDL_GL_MakeCurrent failed: ") + SDL_GetError();
    return false;
  }
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up for the process: quitting it would unload the GL driver, which the
  // next window would only load again.
}

void SdlWindow::Update(Screen& screen, int vsync_count) {
  // Keeps the window answering its system until an input backend reads the events.
  SDL_PumpEvents();
  if (auto r = screen.TakeRequest()) {
    SDL_SetWindowFullscreen(window_, r->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!r->fullScreen) SDL_SetWindowSize(window_, r->width, r->height);
  }
  if (vsync_count != vsync_) {
    vsync_ = vsync_count;
    // Adaptive sync (-1) is not asked for: the count is frames a refresh.
    SDL_GL_SetSwapInterval(vsync_count);
  }
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  screen.SetCurrent(width_, height_, full);
  if (modes_listed_) return;
  modes_listed_ = true;
  std::vector<Resolution> modes;
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) == 0) {
      Resolution r{m.w, m.h, m.refresh_rate};
      if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
    }
  }
  if (modes.empty()) modes.push_back({width_, height_, 60});
  screen.SetResolutions(std::move(modes));
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace host
