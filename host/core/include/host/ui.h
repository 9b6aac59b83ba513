#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/audio_source.h"
#include "host/colour.h"
#include "host/component.h"
#include "host/handle.h"

namespace host {

// A point or an extent of the interface, in canvas units (x right, y up).
struct Point2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Point2&) const = default;
};

// The root of an interface: every element below it is laid out on a canvas of the reference
// size, scaled to the screen so that width and height count half each:
//   scale = (screen width / reference width)^0.5 * (screen height / reference height)^0.5
// (1 at 1920 x 1080, 0.667 at 1280 x 720). Canvas units run from the screen's centre, x right
// and y up; the canvas object itself stays at the origin, unturned and unscaled, so that a
// panel's world position is its position on the canvas. Canvases draw over the cameras, in
// rising `order` and, for equal orders, in hierarchy order.
class Canvas : public Component {
 public:
  float referenceWidth = 1920;
  float referenceHeight = 1080;
  int order = 0;

  // Canvas units to pixels on a `width` x `height` screen.
  float ScaleFor(int width, int height) const;

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

// Where an element lies inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle (0, 0 bottom-left; 1, 1 top-right); equal anchors pin a point, unequal
// ones stretch the element with the parent. The pivot is the element's own point (fractions of
// its rectangle) that sits at the anchor point plus the position, and the one it turns about.
// The position is the object's local position (x, y) in canvas units, so moving the object
// (a tween, a script) moves the element. `size` is the element's size where the anchors pin
// it, and what it adds to the anchors' span where they stretch it.
// An element without an InterfaceRect fills its parent, shifted by its local position.
class InterfaceRect : public Component {
 public:
  Point2 anchorMin{0.5f, 0.5f};
  Point2 anchorMax{0.5f, 0.5f};
  Point2 pivot{0.5f, 0.5f};
  Point2 size{100, 100};

  Point2 position() const;
  void SetPosition(Point2 p);
};

// A picture an image shows: RGBA pixels, 4 bytes a pixel, rows top to bottom, alpha not
// premultiplied. Pictures are made by code and shared; an empty picture shows the image's plain
// colour.
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> rgba;
  bool empty() const { return rgba == nullptr || rgba->empty(); }
  bool operator==(const Picture& o) const { return name == o.name && rgba == o.rgba; }
};

// An image of the interface: a picture tinted by a colour (the alpha fades it) stretched over
// the element's rectangle, or a plain coloured rectangle without a picture (a panel's
// background). Corners round by `cornerRadius` canvas units.
class Image : public Component {
 public:
  Colour colour;
  Picture picture;
  float cornerRadius = 0;
  // Whether a pointer over the image stops at it (and at its nearest parent that listens).
  bool catchesHits = true;
};

// A group whose alpha (0 to 1) multiplies the alpha of everything in its interface subtree.
// A group that does not block hits lets pointers through to what lies below its subtree.
class InterfaceGroup : public Component {
 public:
  float alpha = 1;
  bool blocksHits = true;
};

enum class TextAlign { kLeft, kCentre, kRight };
enum class TextRows { kTop, kMiddle, kBottom };
enum class FontStyle { kRegular, kBold };

// A text label of the interface, drawn inside its element's rectangle (less `padding` on every
// side). Lines break at '\n' and, with `wrap`, between words that would run past the right
// edge; text that does not fit is cut off at the rectangle's edges.
class Text : public Component {
 public:
  std::string text;
  float size = 36;  // canvas units from one line to the next, as a font size
  Colour colour = Colour::White();
  TextAlign align = TextAlign::kCentre;
  TextRows rows = TextRows::kMiddle;
  FontStyle style = FontStyle::kRegular;
  bool wrap = false;
  float padding = 0;
  // A copy drawn first, `shadowOffset` canvas units away (x right, y up); alpha 0 draws none.
  Colour shadow{0, 0, 0, 0};
  Point2 shadowOffset{3, -3};
};

// A button of the interface: a click calls every listener in the order they were added. A
// pointer clicks it when it goes down and comes up over the same button. While a pointer holds
// it, it and its subtree draw tinted by `pressedTint`; a button that is not interactable draws
// tinted by `disabledTint` and pointers do not click it.
class Button : public Component {
 public:
  Colour normalTint = Colour::White();
  Colour pressedTint{0.78f, 0.78f, 0.78f, 1};
  Colour disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
  bool interactable = true;
  // Played as an interface sound at each click (a clip without samples is silent).
  AudioClip clickSound;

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
  // Pointers holding the button down now.
  int heldBy() const { return held_by_; }
  // The tint it draws with now.
  Colour tint() const;

 private:
  friend class EventSystem;
  struct Listener {
    std::function<Behaviour*()> target;  // empty for an activation
    std::function<void()> call;
    ObjectRef activated;  // the object an activation shows or hides
  };
  std::vector<Listener> listeners_;
  int held_by_ = 0;
};

}  // namespace host
