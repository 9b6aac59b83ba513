/*
 * Collects key, pointer, button, axis and mouse input as it is fed in, and turns it into per-frame
 * state that readers ask for by key or name. Presses and releases wait in queues until OnPhase
 * runs for the input phase, which works out what is held and what changed, then moves the smoothed
 * key axes; analog values take effect at once. Feeding calls also tell the listener straight away,
 * if there is one. SaveState and RestoreState carry the lasting part as a byte string.
 */
#include "host/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "host/engine.h"

namespace host {

// The ranges are tested in enum order: letters from value 0, digits from k0, then the named keys
// from kLeftArrow. The key at kLeftArrow + 5 gives "Return"; kCount gives an empty view.
std::string_view KeyName(Key key) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits = "0123456789";
  static constexpr std::string_view kNamed[] = {
      "Left Arrow",  "Right Arrow",  "Up Arrow",      "Down Arrow", "Space",
      "Return",      "Escape",       "Backspace",     "Tab",        "Left Shift",
      "Right Shift", "Left Control", "Right Control", "Left Alt",   "Right Alt"};
  // Fails the build when a key is added without a name; the order of the names still has to be
  // matched by hand.
  static_assert(std::size(kNamed) ==
                static_cast<size_t>(Key::kCount) - static_cast<size_t>(Key::kLeftArrow));
  const auto i = static_cast<size_t>(key);
  if (key <= Key::kZ) return kLetters.substr(i, 1);
  if (key <= Key::k9) return kDigits.substr(i - static_cast<size_t>(Key::k0), 1);
  const size_t named = i - static_cast<size_t>(Key::kLeftArrow);
  return named < std::size(kNamed) ? kNamed[named] : std::string_view{};
}

namespace {
using K = FedInput::Kind;
}  // namespace

void Input::PressKey(Key key) {
  events_.push_back({key, true});
  if (listener_) listener_->Fed(FedInput::Of(K::kKeyDown, static_cast<int>(key)));
}
void Input::ReleaseKey(Key key) {
  events_.push_back({key, false});
  if (listener_) listener_->Fed(FedInput::Of(K::kKeyUp, static_cast<int>(key)));
}
void Input::SetAnalogAxis(const std::string& name, float value) {
  analog_[name] = value;
  if (listener_) listener_->Fed(FedInput::Of(K::kAnalog, 0, value, 0, name));
}
void Input::AddMouseMotion(float dx) {
  // Several motions in one frame add up: 3 and then -1 give 2, while the listener hears both.
  pending_mouse_x_ += dx;
  if (listener_) listener_->Fed(FedInput::Of(K::kMouseMotion, 0, dx));
}
void Input::RequestBack() {
  pending_back_ = true;
  if (listener_) listener_->Fed(FedInput::Of(K::kBack));
}
void Input::PressPointerButton(int button) {
  // The number is queued unchecked; OnPhase drops those outside 0 to kPointerButtons - 1.
  pointer_events_.push_back({button, true});
  if (listener_) listener_->Fed(FedInput::Of(K::kPointerButtonDown, button));
}
void Input::ReleasePointerButton(int button) {
  pointer_events_.push_back({button, false});
  if (listener_) listener_->Fed(FedInput::Of(K::kPointerButtonUp, button));
}
void Input::PressButton(const std::string& name) {
  button_events_.push_back({name, true});
  if (listener_) listener_->Fed(FedInput::Of(K::kButtonDown, 0, 0, 0, name));
}
void Input::ReleaseButton(const std::string& name) {
  button_events_.push_back({name, false});
  if (listener_) listener_->Fed(FedInput::Of(K::kButtonUp, 0, 0, 0, name));
}

// Between frames only what lasts is kept: held keys, pointer buttons and named buttons, the
// keys' smoothed axes and the analog values. What went down or up is the next frame's.
std::string Input::SaveState() const {
  // The order is fixed: key flags, pointer flags, two raw floats, then counted lists of analog
  // values and held buttons. RestoreState reads in the same order, so a change here needs one
  // there.
  std::string out;
  auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  for (bool b : held_) out.push_back(b ? 1 : 0);
  for (bool b : pointer_held_) out.push_back(b ? 1 : 0);
  put(&horizontal_, sizeof horizontal_);
  put(&vertical_, sizeof vertical_);
  auto put_name = [&](const std::string& name) {
    // The length is one byte, so a name of 300 characters is cut to its first 255.
    out.push_back(static_cast<char>(std::min<size_t>(name.size(), 255)));
    out.append(name, 0, std::min<size_t>(name.size(), 255));
  };
  out.push_back(static_cast<char>(std::min<size_t>(analog_.size(), 255)));
  size_t n = 0;
  for (const auto& [name, value] : analog_) {
    if (n++ == 255) break;
    put_name(name);
    put(&value, sizeof value);
  }
  std::vector<std::string> held_buttons;
  for (const auto& [name, state] : buttons_)
    if (state.held) held_buttons.push_back(name);
  out.push_back(static_cast<char>(std::min<size_t>(held_buttons.size(), 255)));
  for (size_t i = 0; i < held_buttons.size() && i < 255; ++i) put_name(held_buttons[i]);
  return out;
}

// Everything is read into locals first, and the members change only once the whole string has
// parsed, so a false return leaves the current input as it was.
bool Input::RestoreState(const std::string& bytes) {
  size_t at = 0;
  auto take = [&](void* p, size_t n) {
    if (bytes.size() - at < n) return false;
    std::copy_n(bytes.data() + at, n, static_cast<char*>(p));
    at += n;
    return true;
  };
  auto take_byte = [&](unsigned char& b) { return take(&b, 1); };
  auto take_name = [&](std::string& name) {
    unsigned char size = 0;
    if (!take_byte(size) || bytes.size() - at < size) return false;
    name.assign(bytes, at, size);
    at += size;
    return true;
  };
  Keys held{};
  PointerButtons pointer_held{};
  unsigned char b = 0;
  for (bool& k : held) {
    if (!take_byte(b)) return false;
    k = b != 0;
  }
  for (bool& k : pointer_held) {
    if (!take_byte(b)) return false;
    k = b != 0;
  }
  float horizontal = 0, vertical = 0;
  if (!take(&horizontal, sizeof horizontal) || !take(&vertical, sizeof vertical)) return false;
  std::map<std::string, float, std::less<>> analog;
  unsigned char count = 0;
  if (!take_byte(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::string name;
    float value = 0;
    if (!take_name(name) || !take(&value, sizeof value)) return false;
    analog[name] = value;
  }
  std::map<std::string, ButtonState, std::less<>> buttons;
  if (!take_byte(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::string name;
    if (!take_name(name)) return false;
    buttons[name].held = true;
  }
  // Bytes left over mean a different layout, so they fail just as a short string does.
  if (at != bytes.size()) return false;
  held_ = held;
  pointer_held_ = pointer_held;
  horizontal_ = horizontal;
  vertical_ = vertical;
  analog_ = std::move(analog);
  buttons_ = std::move(buttons);
  // Events queued before the restore are dropped with the old edges, or they would act on the
  // restored state in the next frame.
  down_.fill(false);
  up_.fill(false);
  pointer_down_.fill(false);
  pointer_up_.fill(false);
  events_.clear();
  pointer_events_.clear();
  button_events_.clear();
  pending_mouse_x_ = mouse_x_ = 0;
  pending_back_ = back_ = false;
  return true;
}

void Input::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kInput) return;
  down_.fill(false);
  up_.fill(false);
  for (const KeyEvent& e : events_) {
    auto i = static_cast<size_t>(e.key);
    // A change counts only against the held state so far: a repeated press gives no second down,
    // and a press and release in one frame set both down_ and up_ though the key ends up not held.
    if (e.down && !held_[i]) down_[i] = true;
    if (!e.down && held_[i]) up_[i] = true;
    held_[i] = e.down;
  }
  events_.clear();
  pointer_down_.fill(false);
  pointer_up_.fill(false);
  for (const PointerButtonEvent& e : pointer_events_) {
    if (e.button < 0 || e.button >= kPointerButtons) continue;
    auto i = static_cast<size_t>(e.button);
    if (e.down && !pointer_held_[i]) pointer_down_[i] = true;
    if (!e.down && pointer_held_[i]) pointer_up_[i] = true;
    pointer_held_[i] = e.down;
  }
  pointer_events_.clear();
  // Named buttons have no up edge; their entries stay in the map, so only down needs clearing.
  for (auto& [name, state] : buttons_) state.down = false;
  for (const ButtonEvent& e : button_events_) {
    ButtonState& state = buttons_[e.name];
    if (e.down && !state.held) state.down = true;
    state.held = e.down;
  }
  button_events_.clear();
  mouse_x_ = pending_mouse_x_;
  pending_mouse_x_ = 0;
  back_ = pending_back_;
  pending_back_ = false;
  // This comes after the key events, since the axes head for what is held now.
  const float dt = engine.time().unscaledFrameTime;
  horizontal_ =
      SmoothedAxis(horizontal_, KeyAxis(Key::kLeftArrow, Key::kA, Key::kRightArrow, Key::kD), dt);
  vertical_ =
      SmoothedAxis(vertical_, KeyAxis(Key::kDownArrow, Key::kS, Key::kUpArrow, Key::kW), dt);
}

// With keyAxisSpeed 3 and dt 0.1 the step is 0.3, so a held key moves the axis from 0 to 0.3, 0.6,
// 0.9 and then exactly 1, not past it. From 0.9, a turn to target -1 gives -0.3. A speed of zero
// or less switches smoothing off.
float Input::SmoothedAxis(float value, float target, float dt) const {
  if (keyAxisSpeed <= 0) return target;
  // Turning from one side to the other starts from the middle, as a steering wheel does.
  if (value * target < 0) value = 0;
  const float step = keyAxisSpeed * dt;
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// Opposite sides cancel to 0, and two keys for the same side still count as 1.
float Input::KeyAxis(Key neg1, Key neg2, Key pos1, Key pos2) const {
  float v = 0;
  if (KeyHeld(pos1) || KeyHeld(pos2)) v += 1;
  if (KeyHeld(neg1) || KeyHeld(neg2)) v -= 1;
  return v;
}

void Input::Trace(Key key) const {
  const Component* reader = engine_ != nullptr ? engine_->runningComponent() : nullptr;
  if (reader != nullptr) readers_[key].insert(reader->typeName());
}

float Input::Axis(std::string_view name) const {
  float keys = 0;
  if (traceReaders && name != "Mouse X") AxisHeldAsButton(name);  // traces the axis's keys
  if (name == "Horizontal")
    keys = horizontal_;
  else if (name == "Vertical")
    keys = vertical_;
  else if (name == "Mouse X")
    return mouse_x_;
  auto it = analog_.find(name);
  float analog = it == analog_.end() ? 0.0f : it->second;
  return std::clamp(analog != 0 ? analog : keys, -1.0f, 1.0f);
}

bool Input::ButtonHeld(std::string_view name) const {
  auto it = buttons_.find(name);
  if (it != buttons_.end() && it->second.held) return true;
  return name == "Jump" && KeyHeld(Key::kSpace);
}

bool Input::AxisHeldAsButton(std::string_view name) const {
  if (name == "Horizontal")
    return KeyHeld(Key::kLeftArrow) || KeyHeld(Key::kA) || KeyHeld(Key::kRightArrow) ||
           KeyHeld(Key::kD);
  if (name == "Vertical")
    return KeyHeld(Key::kDownArrow) || KeyHeld(Key::kS) || KeyHeld(Key::kUpArrow) ||
           KeyHeld(Key::kW);
  return false;
}

bool Input::ButtonWentDown(std::string_view name) const {
  auto it = buttons_.find(name);
  if (it != buttons_.end() && it->second.down) return true;
  return name == "Jump" && KeyWentDown(Key::kSpace);
}

}  // namespace host
