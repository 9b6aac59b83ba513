#include "host/input.h"

#include <algorithm>

namespace host {

void Input::OnPhase(FramePhase phase, Engine&) {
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
  mouse_x_ = pending_mouse_x_;
  pending_mouse_x_ = 0;
}

float Input::KeyAxis(Key neg1, Key neg2, Key pos1, Key pos2) const {
  float v = 0;
  if (KeyHeld(pos1) || KeyHeld(pos2)) v += 1;
  if (KeyHeld(neg1) || KeyHeld(neg2)) v -= 1;
  return v;
}

float Input::Axis(std::string_view name) const {
  float keys = 0;
  if (name == "Horizontal")
    keys = KeyAxis(Key::kLeftArrow, Key::kA, Key::kRightArrow, Key::kD);
  else if (name == "Vertical")
    keys = KeyAxis(Key::kDownArrow, Key::kS, Key::kUpArrow, Key::kW);
  else if (name == "Mouse X")
    return mouse_x_;
  auto it = analog_.find(name);
  float analog = it == analog_.end() ? 0.0f : it->second;
  return std::clamp(analog != 0 ? analog : keys, -1.0f, 1.0f);
}

bool Input::ButtonHeld(std::string_view name) const {
  return name == "Jump" && KeyHeld(Key::kSpace);
}

bool Input::ButtonWentDown(std::string_view name) const {
  return name == "Jump" && KeyWentDown(Key::kSpace);
}

}  // namespace host
