#pragma once

#include <map>
#include <vector>

#include "host/component.h"
#include "host/handle.h"
#include "host/input.h"
#include "host/service.h"

namespace host {

// What a pointer hook is told.
struct PointerEvent {
  // 0 is the mouse or the first finger; further fingers count up from 1.
  int pointerId = 0;
};

// The standard pointer and touch input module: put it on the object that carries the
// EventSystem, or that event system receives no pointer input.
class PointerInputModule : public Component {};

// The scene's event routing (the scene names its object "EventSystem"). It turns the pointer
// input of the frame into pointer hooks of interface elements:
// - down goes to the element under the pointer, or to its nearest parent with an onPointerDown
//   behaviour;
// - up goes, wherever the pointer is released, to the element where that pointer went down (or
//   its nearest parent with an onPointerUp behaviour), so a button never stays held;
// - enter goes to each object that the pointer newly is over: the element and its parents, up to
//   the first one it was over already, element first.
// Pointers given in screen pixels are hit-tested (Interface::HitTest) against the topmost
// element under them; a button is clicked when a pointer goes down and comes up over it.
// Only the first active EventSystem of the scene routes; each keeps its own pointer state.
class EventSystem : public Component {
 public:
  // Routing of one event of the feed (called by the Pointers service in the input phase).
  void Down(SceneObject& element, int pointer);
  void Up(int pointer);
  void Enter(SceneObject* element, int pointer);
  // The same at a screen position (pixels from the top-left corner): down on the element
  // there, if any; up wherever it is, clicking the button it went down on if it is over that
  // button still; a move enters what it is over now.
  void PressAt(float x, float y, int pointer);
  void ReleaseAt(float x, float y, int pointer);
  void MoveTo(float x, float y, int pointer);

 private:
  struct PointerState {
    ObjectRef pressed;            // where the pointer went down
    ObjectRef held;               // the button it holds down, if any
    std::vector<ObjectRef> over;  // the element it is over and that element's parents
  };
  void Hold(SceneObject* element, PointerState& state);
  void LetGo(PointerState& state);
  std::map<int, PointerState> pointers_;
};

// The pointer feed: devices (touch screen, mouse) and tests say between frames what the
// pointers did; the frame's input phase, before onFrame(), hands every event fed since the
// previous frame in order to the scene's event system. So a press and a release between two
// frames both arrive before the next onFrame(). Events of a scene without an event system, or of
// an element that is gone by then, are dropped.
class Pointers : public Service {
 public:
  Pointers() : Service(ServiceOrder::kPointers) {}
  // Pointer `pointer` pressed on `element` (it is over the element from now on).
  void Down(SceneObject& element, int pointer = 0);
  // Pointer `pointer` released.
  void Up(int pointer = 0);
  // Pointer `pointer` moved onto `element`.
  void Enter(SceneObject& element, int pointer = 0);
  // Pointer `pointer` is over no element any more (a lifted finger, a cursor off the window).
  void Leave(int pointer = 0);

  // The same from a device: pointer `pointer` pressed, released or moved at pixel (x, y) of
  // the screen, counted from its top-left corner. Each finger keeps its own pointer number, so
  // several can hold buttons at once.
  void PressAt(float x, float y, int pointer = 0);
  void ReleaseAt(float x, float y, int pointer = 0);
  void MoveTo(float x, float y, int pointer = 0);

  // Everything fed at screen positions, and every release, is told to `listener` too.
  void SetFeedListener(InputFeedListener* listener) { listener_ = listener; }

  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  InputFeedListener* listener_ = nullptr;
  enum class Kind { kDown, kUp, kEnter, kLeave, kPressAt, kReleaseAt, kMoveTo };
  struct Event {
    Kind kind;
    ObjectRef element;
    int pointer;
    float x = 0, y = 0;
  };
  std::vector<Event> events_;
};

}  // namespace host
