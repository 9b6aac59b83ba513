#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/colour.h"
#include "host/component.h"
#include "host/handle.h"

namespace host {

// A picture an image shows: RGBA pixels, 4 bytes a pixel, rows top to bottom. Pictures are
// made by code and shared; an empty picture shows the image's plain colour.
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> rgba;
  bool empty() const { return rgba == nullptr || rgba->empty(); }
  bool operator==(const Picture& o) const { return name == o.name && rgba == o.rgba; }
};

// An image of the interface: a picture tinted by a colour (the alpha fades it), or a plain
// coloured rectangle without a picture (a panel's background).
class Image : public Component {
 public:
  Colour colour;
  Picture picture;
};

// A group whose alpha (0 to 1) multiplies the alpha of everything in its interface subtree.
class InterfaceGroup : public Component {
 public:
  float alpha = 1;
};

// A text label of the interface.
class Text : public Component {
 public:
  std::string text;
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
                          [ref, operation] { (ref.get()->*operation)(); }, ObjectRef()});
  }
  // The same for an operation that takes one string: each click calls it with `argument`.
  template <class T, class Arg>
  void AddListener(T& target, void (T::*operation)(Arg), std::string argument) {
    Ref<T> ref(target);
    listeners_.push_back({[ref]() -> Behaviour* { return ref.get(); },
                          [ref, operation, argument] { (ref.get()->*operation)(argument); },
                          ObjectRef()});
  }
  // Shows (or hides) `target` at each click, while it exists: a scene wires a button to an
  // object without a script in between.
  void AddActivation(SceneObject& target, bool active);
  // Runs the listeners, as a pointer click on the button does. An inactive button does nothing.
  void Click();
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    std::function<Behaviour*()> target;  // empty for an activation
    std::function<void()> call;
    ObjectRef activated;  // the object an activation shows or hides
  };
  std::vector<Listener> listeners_;
};

}  // namespace host
