/*
 * Drains SDL's event queue in each Poll and turns it into key, button, axis and pointer calls on
 * the two objects it is handed. Open has to start the subsystems first. Facts that outlive one
 * event, such as open controllers, fingers on the glass, focus and the held right button, live in
 * State and carry over from poll to poll. What depends on several of them at once (the summed
 * axes, the cursor's mode, the pause) is worked out after the queue is empty, so it reflects the
 * last event and not a state in between.
 */
#include "host_sdl_input/sdl_devices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace host {
namespace {

// Stick travel that counts as resting: worn sticks do not come back to 0.
constexpr float kDeadZone = 0.15f;

// Scancodes name a key's place on the keyboard, so the result does not change with the player's
// layout. The offsets need Key to list its letters, and its digits 1 to 9, consecutively in SDL's
// order: C is 2 past A, so it becomes kA + 2. A key with no counterpart gives nullopt, and Poll
// passes nothing on for it.
std::optional<Key> KeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::kA) + (code - SDL_SCANCODE_A));
  // SDL places 0 after 9, so 0 is not in this run and has its own case below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::k1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::k0;
    case SDL_SCANCODE_LEFT:
      return Key::kLeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::kRightArrow;
    case SDL_SCANCODE_UP:
      return Key::kUpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::kDownArrow;
    case SDL_SCANCODE_SPACE:
      return Key::kSpace;
    case SDL_SCANCODE_RETURN:
      return Key::kReturn;
    case SDL_SCANCODE_ESCAPE:
      return Key::kEscape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::kBackspace;
    case SDL_SCANCODE_TAB:
      return Key::kTab;
    case SDL_SCANCODE_LSHIFT:
      return Key::kLeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::kRightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::kLeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::kRightControl;
    case SDL_SCANCODE_LALT:
      return Key::kLeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::kRightAlt;
    default:
      return std::nullopt;
  }
}

// The range beyond the dead zone is stretched back to 0..1, so the value grows from 0 at the edge
// instead of jumping to 0.15. A raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about 0.41.
// The clamp is for -32768, which would come out just below -1.
float Stick(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < kDeadZone) return 0;
  return std::copysign((std::abs(v) - kDeadZone) / (1 - kDeadZone), v);
}

// Window points to pixels of the drawn screen (they differ on high-density displays).
void Scale(Uint32 window_id, float& x, float& y) {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  // With no such window, x and y stay in window points.
  if (window == nullptr) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // A size of 0 would divide by zero or collapse every point to 0. With a window 800 points wide
  // and 1600 pixels drawn, x = 100 becomes 200.
  if (w > 0 && h > 0 && dw > 0 && dh > 0) {
    x *= static_cast<float>(dw) / static_cast<float>(w);
    y *= static_cast<float>(dh) / static_cast<float>(h);
  }
}

}  // namespace

struct SdlDevices::State {
  bool events = false, controllers = false;
  // Keyed by instance id, the id that a removal event carries. Each handle is open and owned here
  // until the removal or ~State closes it.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  std::map<SDL_FingerID, int> fingers;  // a finger's pointer
  bool focus_lost = false, minimised = false, paused = false;
  bool looking = false;       // the mouse is captured for looking around
  bool right_held = false;    // the right mouse button is down
  bool shown = true;          // the cursor is on the screen
  int look_x = 0, look_y = 0;  // where the pointer was when the look began (window points)

  // Controllers are closed while their subsystem is still up. The flags limit the shutdown to the
  // subsystems that Open started.
  ~State() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Gives a known finger its number and a new one the lowest number not in use. With fingers 0 and
  // 1 down, lifting 0 leaves the other at 1, and the next finger to land becomes 0.
  int FingerPointer(SDL_FingerID finger) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    int free = 0;
    while (std::any_of(fingers.begin(), fingers.end(),
                       [free](const auto& f) { return f.second == free; }))
      ++free;
    fingers[finger] = free;
    return free;
  }

  // Every button a player sees stays in reach of the mouse: the cursor hides only off the
  // interface, and the mouse is captured for looking only while the right button is held over
  // the scene. Coming out of a look, the pointer is where it went in, so a click lands there.
  void GrantCursor(ScreenPointerSink& pointers, const PointerCursor& cursor) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float x = static_cast<float>(wx), y = static_cast<float>(wy);
    SDL_Window* window = SDL_GetMouseFocus();
    if (window != nullptr) Scale(SDL_GetWindowID(window), x, y);
    // Not asked during a look, so an element that happens to lie under the captured pointer cannot
    // end it.
    const bool over = window != nullptr && !looking && pointers.CatchesPointer(x, y);
    const bool look = cursor.locked && right_held && window != nullptr && !over && !focus_lost;
    if (look != looking) {
      looking = look;
      if (look) {
        // Read before relative mode starts, while the position is still the one the player saw.
        look_x = wx;
        look_y = wy;
      }
      SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
      // Relative mode is already off here, so the warp moves the real cursor.
      if (!look && window != nullptr) SDL_WarpMouseInWindow(window, look_x, look_y);
    }
    const bool show = !looking && (cursor.visible || over);
    if (show != shown) {
      shown = show;
      SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
  }

  // The sticks and triggers of every controller, summed: any pad can drive.
  void FeedAxes(Input& input) {
    float horizontal = 0, vertical = 0;
    for (auto& [id, pad] : pads) {
      horizontal += Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
      // SDL reports a stick pushed up as negative, hence the subtraction. A stick fully up with
      // the right trigger fully pulled sums to 2, which the clamp below brings to 1. With no
      // controller left both axes become 0.
      vertical -= Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
      vertical += Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
      vertical -= Stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    }
    input.SetAnalogAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
    input.SetAnalogAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
  }
};

SdlDevices::SdlDevices() : state_(std::make_unique<State>()) {}

SdlDevices::~SdlDevices() = default;

bool SdlDevices::Open(std::string& error) {
  // Fingers stay fingers: no made-up mouse clicks from them, nor the other way round.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL_Init(events) failed: ") + SDL_GetError();
    return false;
  }
  state_->events = true;
  // Without controller support the keyboard, mouse and touch still work.
  state_->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return true;
}

WindowRequests SdlDevices::Poll(Input& input, ScreenPointerSink& pointers,
                                const PointerCursor& cursor) {
  WindowRequests requests;
  State& s = *state_;
  bool pads_changed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        requests.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            requests.quit = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            s.focus_lost = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.focus_lost = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            s.minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            s.minimised = false;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Dropping repeats makes a held key count as one press, and a held Escape as one back
        // request.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                     e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
          input.RequestBack();
          // GrantCursor sees this at the end of the same poll and ends the look; another one needs
          // a fresh press of the right button.
          s.right_held = false;  // Escape gives the mouse back
        }
        if (auto key = KeyOf(e.key.keysym.scancode)) {
          if (down)
            input.PressKey(*key);
          else
            input.ReleaseKey(*key);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Added before the check for a look, because turning the view is what the captured mouse
        // is for.
        input.AddMouseMotion(static_cast<float>(e.motion.xrel) * mouseSensitivity);
        if (s.looking) break;  // the pointer stays where the look began
        float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
        Scale(e.motion.windowID, x, y);
        pointers.MoveTo(x, y, 0);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_RIGHT) {
          s.right_held = e.type == SDL_MOUSEBUTTONDOWN;
          break;
        }
        // A press while looking is no click; a release still lets go of what was held.
        if (e.button.button != SDL_BUTTON_LEFT || (s.looking && e.type == SDL_MOUSEBUTTONDOWN))
          break;
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        Scale(e.button.windowID, x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          pointers.PressAt(x, y, 0);
        else
          pointers.ReleaseAt(x, y, 0);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Finger positions arrive as fractions of the window, so they are multiplied by the drawn
        // size directly, without Scale: 0.5 across 1080 pixels is 540.
        SDL_Window* window = e.tfinger.windowID != 0 ? SDL_GetWindowFromID(e.tfinger.windowID)
                                                     : SDL_GL_GetCurrentWindow();
        int w = 1, h = 1;
        if (window != nullptr) SDL_GL_GetDrawableSize(window, &w, &h);
        const float x = e.tfinger.x * static_cast<float>(w);
        const float y = e.tfinger.y * static_cast<float>(h);
        const int pointer = s.FingerPointer(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          pointers.PressAt(x, y, pointer);
        } else if (e.type == SDL_FINGERUP) {
          pointers.ReleaseAt(x, y, pointer);
          // Erased after the release has used the number, which is then free for the next finger.
          s.fingers.erase(e.tfinger.fingerId);
        } else {
          pointers.MoveTo(x, y, pointer);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while in the removal event it is an instance id, so the
        // id is asked of the opened controller. Opening one twice only raises SDL's reference
        // count, and the close for a known id drops that extra reference.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (s.pads.count(id))
            SDL_GameControllerClose(pad);  // already open: it was there at start
          else
            s.pads[id] = pad;
          pads_changed = true;
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = s.pads.find(e.cdevice.which);
        if (it != s.pads.end()) {
          SDL_GameControllerClose(it->second);
          s.pads.erase(it);
          pads_changed = true;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        // The event's own value is not used: FeedAxes reads the current positions once, however
        // many motions were queued.
        pads_changed = true;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
          if (down)
            input.PressButton("Jump");
          else
            input.ReleaseButton("Jump");
        } else if (down && (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                            e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)) {
          input.RequestBack();
        }
        break;
      }
      default:
        break;
    }
  }
  if (pads_changed) s.FeedAxes(input);
  // Runs in every poll, even without events, since `cursor` or the interface under a still mouse
  // may have changed.
  s.GrantCursor(pointers, cursor);
  // Either cause pauses and both must clear to resume: a window restored without focus stays
  // paused. A loss and return of focus within one poll reports nothing.
  const bool paused = s.focus_lost || s.minimised;
  if (paused != s.paused) {
    s.paused = paused;
    requests.paused = paused;
  }
  return requests;
}

}  // namespace host
