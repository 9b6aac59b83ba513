#pragma once

#include <optional>
#include <vector>

namespace host {

struct Resolution {
  int width = 0, height = 0;  // pixels
  int refreshRate = 60;       // Hz
  bool operator==(const Resolution&) const = default;
};

// The screen the game draws on: the window, or the off-screen picture of a headless run.
class Screen {
 public:
  int width() const { return current_.width; }
  int height() const { return current_.height; }
  bool fullScreen() const { return full_screen_; }
  // What the display offers, largest first; one entry (the current size) off-screen.
  const std::vector<Resolution>& resolutions() const { return resolutions_; }

  // Asks for a new size (pixels, each 1 to 16384) and mode; the backend carries it out before
  // the next frame is drawn. Other sizes are ignored.
  void SetResolution(int width, int height, bool full_screen);

  // For backends: what the screen is now, and what the display offers.
  void SetCurrent(int width, int height, bool full_screen);
  void SetResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
  // The request since the last call, if any.
  struct Request {
    int width, height;
    bool fullScreen;
  };
  std::optional<Request> TakeRequest();

 private:
  Resolution current_{1280, 720, 60};
  bool full_screen_ = false;
  std::vector<Resolution> resolutions_{{1280, 720, 60}};
  std::optional<Request> request_;
};

// What the scene wants of the mouse pointer over the game's window. The window grants it only
// where it leaves every button in reach: the pointer shows over any interface element a pointer
// can press, whatever `visible` says, and `locked` captures the mouse for looking around only
// while the player holds the right mouse button over the scene (Escape gives it back). A scene
// load puts both back to shown and free.
struct PointerCursor {
  bool visible = true;
  // The scene looks around with the mouse ("Mouse X").
  bool locked = false;
};

}  // namespace host
