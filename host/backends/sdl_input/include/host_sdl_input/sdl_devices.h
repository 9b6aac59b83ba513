#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/input.h"
#include "host/render/screen.h"

namespace host {

// Where the window's pointers go: pixels of the drawn screen from its top-left corner. 0 is
// the mouse or the first finger, further fingers count up from 1.
class ScreenPointerSink {
 public:
  virtual ~ScreenPointerSink() = default;
  virtual void PressAt(float x, float y, int pointer) = 0;
  virtual void ReleaseAt(float x, float y, int pointer) = 0;
  virtual void MoveTo(float x, float y, int pointer) = 0;
  // Whether an interface element that a pointer can press lies under pixel (x, y).
  virtual bool CatchesPointer(float x, float y) = 0;
};

// What the window itself asked for since the last poll.
struct WindowRequests {
  bool quit = false;           // closed by the player or the system
  std::optional<bool> paused;  // lost focus or minimised (true), or came back (false)
};

// The devices of the game's window, read through SDL2 between frames: the keyboard (keys, and
// Escape or a phone's back key as a back request), the mouse (pointer 0 and "Mouse X"),
// fingers (a pointer each), game controllers plugged in at any time (the left stick on
// "Horizontal" and "Vertical", the right trigger forward and the left back on "Vertical", the
// south button on "Jump", B and Back as a back request).
class SdlDevices {
 public:
  SdlDevices();
  ~SdlDevices();
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;

  // Opens the event and controller subsystems; false with one line in `error` if events
  // cannot be read at all. Controllers that fail only go missing.
  bool Open(std::string& error);

  // Feeds everything that happened since the last call into `input` and `pointers`, and shows,
  // hides or captures the mouse as `cursor` asks where that leaves every button in reach (see
  // PointerCursor).
  WindowRequests Poll(Input& input, ScreenPointerSink& pointers, const PointerCursor& cursor);

  // "Mouse X" per pixel of motion (the pointer moved 10 pixels: 1).
  float mouseSensitivity = 0.1f;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
