#pragma once

#include "host/component.h"
#include "host/handle.h"

namespace host::vehicle {

// An on-screen button as the scene controller reads it: its analogue press value, 0 (up) to 1
// (fully pressed). Any component with a float field `buttonInput` serves, so the kit needs to
// know nothing of the game's button classes. An empty source, or one whose button is gone,
// reads 0.
class PressSource {
 public:
  PressSource() = default;
  // Reads `button.buttonInput` each time it is asked.
  template <class Button>
  static PressSource Of(Button& button) {
    PressSource source;
    source.button_ = static_cast<Component&>(button);
    source.read_ = [](const Component& c) { return static_cast<const Button&>(c).buttonInput; };
    return source;
  }

  float value() const {
    const Component* c = button_.get();
    return c != nullptr && read_ != nullptr ? read_(*c) : 0.0f;
  }
  bool empty() const { return read_ == nullptr; }

 private:
  Ref<Component> button_{"touch button"};
  float (*read_)(const Component&) = nullptr;
};

}  // namespace host::vehicle
