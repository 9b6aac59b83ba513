#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "host/colour.h"
#include "host/component.h"
#include "host/handle.h"

namespace host {

// A text label of the interface.
class Text : public Component {
 public:
  std::string text;
};

// A plain coloured rectangle of the interface (a panel's background).
class Image : public Component {
 public:
  Rgba colour;
};

// A button of the interface: a click calls every listener in the order they were added.
class Button : public Component {
 public:
  // Calls `operation` on `target` at each click, while the target exists and runs (started,
  // enabled, on an active object). A failure inside the operation is reported as the target's own
  // ("Canvas/Garage/MenuManager (click): ..."); a click on a gone target writes an error line
  // naming the button and skips it.
  template <class T, class Owner>
  void AddListener(T& target, void (Owner::*operation)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the operation must be one of the target's");
    Ref<T> ref(target);
    listeners_.push_back({[ref]() -> Behaviour* { return ref.get(); },
                          [ref, operation] { (ref.get()->*operation)(); }});
  }
  // The same for an operation that takes one string: each click calls it with `argument`.
  template <class T, class Arg>
  void AddListener(T& target, void (T::*operation)(Arg), std::string argument) {
    Ref<T> ref(target);
    listeners_.push_back({[ref]() -> Behaviour* { return ref.get(); },
                          [ref, operation, argument] { (ref.get()->*operation)(argument); }});
  }
  // Runs the listeners, as a pointer click on the button does. An inactive button does nothing.
  void Click();
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    std::function<Behaviour*()> target;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
};

}  // namespace host
