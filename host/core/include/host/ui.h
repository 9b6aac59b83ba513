#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/handle.h"

namespace host {

// A text label of the interface.
class Text : public Component {
 public:
  std::string text;
};

// A button of the interface: a click calls every listener in the order they were added.
class Button : public Component {
 public:
  // Calls `operation` on `target` at each click, while the target exists; a click on a gone
  // target writes an error line and skips it.
  template <class T>
  void AddListener(T& target, void (T::*operation)()) {
    Ref<T> ref{"onClick"};
    ref = target;
    listeners_.push_back([ref, operation] { ((*ref).*operation)(); });
  }
  // Runs the listeners, as a pointer click on the button does. An inactive button does nothing.
  void Click();
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace host
