#include "host/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/engine.h"

namespace host {

std::string_view KeyName(Key key) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits = "0123456789";
  static constexpr std::string_view kNamed[] = {
      "Left Arrow",  "Right Arrow",  "Up Arrow",      "Down Arrow", "Space",
      "Return",      "Escape",       "Backspace",     "Tab",        "Left Shift",
      "Right Shift", "Left Control", "Right Control", "Left Alt",   "Right Alt"};
  static_assert(std::size(kNamed) ==
                static_cast<size_t>(Key::kCount) - static_cast<size_t>(Key::kLeftArrow));
  const auto i = static_cast<size_t>(key);
  if (key <= Key::kZ) return kLetters.substr(i, 1);
  if (key <= Key::k9) return kDigits.substr(i - static_cast<size_t>(Key::k0), 1);
  const size_t named = i - static_cast<size_t>(Key::kLeftArrow);
  return named < std::size(kNamed) ? kNamed[named] : std::string_view{};
}

void Input::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kInput) return;
  down_.fill(false);
  up_.fill(false);
  for (const KeyEvent& e : events_) {
    auto i = static_cast<size_t>(e.key);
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
  const float dt = engine.time().unscaledFrameTime;
  horizontal_ =
      SmoothedAxis(horizontal_, KeyAxis(Key::kLeftArrow, Key::kA, Key::kRightArrow, Key::kD), dt);
  vertical_ =
      SmoothedAxis(vertical_, KeyAxis(Key::kDownArrow, Key::kS, Key::kUpArrow, Key::kW), dt);
}

float Input::SmoothedAxis(float value, float target, float dt) const {
  if (keyAxisSpeed <= 0) return target;
  // Turning from one side to the other starts from the middle, as a steering wheel does.
  if (value * target < 0) value = 0;
  const float step = keyAxisSpeed * dt;
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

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
