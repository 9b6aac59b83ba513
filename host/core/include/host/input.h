#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/service.h"

namespace host {

// One thing a device or a test fed the host between two frames, as a run's recording keeps it.
struct FedInput {
  enum class Kind : unsigned char {
    kKeyDown,
    kKeyUp,
    kAnalog,       // `name` set to `x`
    kMouseMotion,  // `x`
    kBack,
    kPointerButtonDown,
    kPointerButtonUp,
    kButtonDown,  // `name`
    kButtonUp,
    kPressAt,  // pointer `code` at screen pixel (x, y)
    kReleaseAt,
    kMoveTo,
    kPointerUp,  // pointer `code` released, wherever it is
    kLeave,
    kCount
  };
  Kind kind = Kind::kKeyDown;
  int code = 0;  // the key, the pointer button or the pointer
  float x = 0, y = 0;
  std::string name;
  bool operator==(const FedInput&) const = default;
  static FedInput Of(Kind kind, int code = 0, float x = 0, float y = 0, std::string name = {}) {
    FedInput f;
    f.kind = kind;
    f.code = code;
    f.x = x;
    f.y = y;
    f.name = std::move(name);
    return f;
  }
};

// Hears everything a device or a test feeds Input and Pointers (a run's recorder).
class InputFeedListener {
 public:
  virtual ~InputFeedListener() = default;
  virtual void Fed(const FedInput& input) = 0;
};

enum class Key {
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  k0,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  kLeftArrow,
  kRightArrow,
  kUpArrow,
  kDownArrow,
  kSpace,
  kReturn,
  kEscape,
  kBackspace,
  kTab,
  kLeftShift,
  kRightShift,
  kLeftControl,
  kRightControl,
  kLeftAlt,
  kRightAlt,
  kCount
};

// The name a key is shown by on screen: "F", "7", "Space", "Left Arrow", "Right Shift".
std::string_view KeyName(Key key);

// Keyboard and axis input as scripts read it during a frame. Devices (the window's events, a
// game controller) and tests feed it between frames; the frame's input phase takes in
// everything fed since the last frame, so a key pressed and released between two frames still
// reads as went down and went up in the next one.
class Input : public Service {
 public:
  Input() : Service(ServiceOrder::kInput) {}
  explicit Input(Engine& engine) : Service(ServiceOrder::kInput), engine_(&engine) {}
  // Held during this frame.
  bool KeyHeld(Key key) const { return Read(key, held_); }
  // Went down / up since the previous frame.
  bool KeyWentDown(Key key) const { return Read(key, down_); }
  bool KeyWentUp(Key key) const { return Read(key, up_); }

  // A named axis in [-1, 1]: "Horizontal" (left/right arrows, A/D), "Vertical" (up/down
  // arrows, W/S), plus any analog value a device or test set for it; "Mouse X" is the pointer's
  // horizontal motion this frame.
  float Axis(std::string_view name) const;
  // A named button: "Jump" is the space bar, or a device's button fed as "Jump".
  bool ButtonHeld(std::string_view name) const;
  bool ButtonWentDown(std::string_view name) const;
  // True while a key bound to the named axis is held, in either direction: "Vertical" while W,
  // S or an up/down arrow is down. An analog value alone (a stick, a test) does not count.
  bool AxisHeldAsButton(std::string_view name) const;
  // The player asked to go back this frame: the Escape key went down, or a device fed a back
  // request (a phone's back button).
  bool BackRequested() const { return back_ || KeyWentDown(Key::kEscape); }

  // For tests of a scene's controls: while `traceReaders` is on, which behaviours (by type
  // name) read each key in their hooks, through the key itself, an axis or a button bound to it.
  bool traceReaders = false;
  const std::map<Key, std::set<std::string>>& keyReaders() const { return readers_; }

  // Pointer buttons as plain input, wherever the pointer is: 0 is the primary button (the left
  // mouse button, or a finger on a touch screen), 1 the secondary, 2 the middle one.
  static constexpr int kPointerButtons = 3;
  bool PointerButtonHeld(int button) const { return Index(button, pointer_held_); }
  bool PointerButtonWentDown(int button) const { return Index(button, pointer_down_); }
  bool PointerButtonWentUp(int button) const { return Index(button, pointer_up_); }
  // How fast the keys move "Horizontal" and "Vertical", in axis units a second: a key held
  // ramps its axis up, a key let go lets it fall back, and the opposite key first snaps it to
  // 0. 0 (the default) jumps to the keys' value at once; the window game uses 3.
  float keyAxisSpeed = 0;

  // Feeding, between frames.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  // An analog value for a named axis (a stick, or a test); 0 gives the keys back control.
  void SetAnalogAxis(const std::string& name, float value);
  void AddMouseMotion(float dx);
  // A back request (the system's back button); read in the next frame as BackRequested().
  void RequestBack();
  void PressPointerButton(int button);
  void ReleasePointerButton(int button);
  // A device's button bound to a named button (a game controller's south button on "Jump").
  void PressButton(const std::string& name);
  void ReleaseButton(const std::string& name);

  // Everything fed from now on is told to `listener` too (nullptr: no one).
  void SetFeedListener(InputFeedListener* listener) { listener_ = listener; }
  // What the keys, axes and buttons hold between frames, as bytes; a run's replay starts from
  // it. Restore refuses (false) bytes it cannot read.
  std::string SaveState() const;
  bool RestoreState(const std::string& bytes);

  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  using Keys = std::array<bool, static_cast<size_t>(Key::kCount)>;
  using PointerButtons = std::array<bool, kPointerButtons>;
  static bool Index(Key key, const Keys& keys) { return keys[static_cast<size_t>(key)]; }
  bool Read(Key key, const Keys& keys) const {
    if (traceReaders) Trace(key);
    return Index(key, keys);
  }
  void Trace(Key key) const;
  static bool Index(int button, const PointerButtons& buttons) {
    return button >= 0 && button < kPointerButtons && buttons[static_cast<size_t>(button)];
  }
  float KeyAxis(Key neg1, Key neg2, Key pos1, Key pos2) const;

  struct KeyEvent {
    Key key;
    bool down;
  };
  struct PointerButtonEvent {
    int button;
    bool down;
  };
  std::vector<KeyEvent> events_;
  std::vector<PointerButtonEvent> pointer_events_;
  struct ButtonEvent {
    std::string name;
    bool down;
  };
  struct ButtonState {
    bool held = false, down = false;
  };
  float SmoothedAxis(float value, float target, float dt) const;

  std::vector<ButtonEvent> button_events_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  float horizontal_ = 0, vertical_ = 0;  // the keys' smoothed axes
  bool pending_back_ = false, back_ = false;
  Keys held_{}, down_{}, up_{};
  PointerButtons pointer_held_{}, pointer_down_{}, pointer_up_{};
  std::map<std::string, float, std::less<>> analog_;
  float pending_mouse_x_ = 0, mouse_x_ = 0;
  Engine* engine_ = nullptr;
  InputFeedListener* listener_ = nullptr;
  mutable std::map<Key, std::set<std::string>> readers_;
};

}  // namespace host
