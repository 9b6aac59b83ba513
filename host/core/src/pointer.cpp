/*
 * Turns pointer input into hooks on scene objects and clicks on buttons. Pointers only queues what
 * it is fed; in the input phase OnPhase passes the queue in order to the scene's EventSystem. That
 * keeps a state per pointer: the chain of objects it is over, the element it pressed and the
 * button it holds. Hooks run in the middle of these steps and may destroy objects or feed more
 * input, which is why state is stored before a hook is sent and objects are looked up again after
 * it.
 */
#include "host/pointer.h"

#include <algorithm>

#include "host/engine.h"
#include "host/interface_layout.h"
#include "host/ui.h"

namespace host {

namespace {

// Sends the hook to the first object from `element` up its parents that has a behaviour for it.
void Bubble(Engine& engine, SceneObject& element, uint32_t bit, const char* hook,
            const PointerEvent& event, void (Behaviour::*call)(const PointerEvent&)) {
  for (SceneObject* o = &element; o != nullptr; o = o->parent())
    if (engine.SendToBehaviours(*o, bit, hook, [&](Behaviour& b) { (b.*call)(event); }) > 0) return;
}

}  // namespace

// Makes the element and its ancestors the pointer's new chain and sends the enter hook to those
// not in the old one, innermost first. A null element empties the chain, so coming back enters
// everything anew.
void EventSystem::Enter(SceneObject* element, int pointer) {
  PointerState& state = pointers_[pointer];
  std::vector<ObjectRef> now;
  for (SceneObject* o = element; o != nullptr; o = o->parent()) now.emplace_back(*o);
  // Take the new chain first: an enter hook may move the pointer's element again.
  std::vector<ObjectRef> before = std::move(state.over);
  state.over = now;
  PointerEvent event{pointer};
  for (const ObjectRef& ref : now) {
    // Everything above a shared ancestor is shared too. Going from a label in panel P to a button
    // in P enters the button and stops at P.
    if (std::find(before.begin(), before.end(), ref) != before.end()) break;
    if (SceneObject* o = ref.get())
      engine().SendToBehaviours(*o, kHookPointerEnter, "onPointerEnter",
                                [&](Behaviour& b) { b.onPointerEnter(event); });
  }
}

// Lets go of the earlier button first, so a pointer holds one button at most. held_by_ counts
// pointers: two fingers on one button make 2, and it takes both releases to reach 0.
void EventSystem::Hold(SceneObject* element, PointerState& state) {
  LetGo(state);
  Button* button = element ? element->FindInParents<Button>() : nullptr;
  if (button == nullptr) return;
  state.held = button->object();
  ++button->held_by_;
}

// A button destroyed while held has no count left to lower; the reference is cleared either way.
void EventSystem::LetGo(PointerState& state) {
  if (SceneObject* o = state.held.get())
    if (Button* button = o->Get<Button>(); button != nullptr && button->held_by_ > 0)
      --button->held_by_;
  state.held = nullptr;
}

void EventSystem::Down(SceneObject& element, int pointer) {
  ObjectRef target(element);
  Enter(&element, pointer);
  SceneObject* o = target.get();  // an enter hook may have destroyed it
  if (o == nullptr) return;
  PointerState& state = pointers_[pointer];
  // Remembered so that Up reaches the element that was pressed, wherever the pointer is by then.
  state.pressed = *o;
  Hold(o, state);
  Bubble(engine(), *o, kHookPointerDown, "onPointerDown", PointerEvent{pointer},
         &Behaviour::onPointerDown);
}

void EventSystem::Up(int pointer) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  SceneObject* o = it->second.pressed.get();
  // Cleared before the hook goes out, so a second Up without a new press sends nothing.
  it->second.pressed = nullptr;
  LetGo(it->second);
  if (o != nullptr)
    Bubble(engine(), *o, kHookPointerUp, "onPointerUp", PointerEvent{pointer},
           &Behaviour::onPointerUp);
}

void EventSystem::PressAt(float x, float y, int pointer) {
  SceneObject* hit = engine().Get<Interface>().HitTest(x, y);
  if (hit != nullptr) {
    Down(*hit, pointer);
    return;
  }
  // A press on nothing still ends what this pointer held before.
  Up(pointer);
  Enter(nullptr, pointer);
}

void EventSystem::ReleaseAt(float x, float y, int pointer) {
  auto it = pointers_.find(pointer);
  // Copied before Up, which clears the held button. The up hook therefore runs before the click
  // and may still prevent it by destroying the button or making it not interactable.
  ObjectRef held = it != pointers_.end() ? it->second.held : ObjectRef();
  Up(pointer);
  SceneObject* button_object = held.get();
  if (button_object == nullptr) return;
  // Over the same button still: the element under the pointer is the button or inside it.
  SceneObject* hit = engine().Get<Interface>().HitTest(x, y);
  Button* under = hit ? hit->FindInParents<Button>() : nullptr;
  if (under != nullptr && &under->object() == button_object && under->interactable) under->Click();
}

void EventSystem::MoveTo(float x, float y, int pointer) {
  Enter(engine().Get<Interface>().HitTest(x, y), pointer);
}

// Presses and enters given by element are queued without telling the listener; those by position
// are reported to it, as are Up and Leave.
void Pointers::Down(SceneObject& element, int pointer) {
  events_.push_back({Kind::kDown, ObjectRef(element), pointer});
}

void Pointers::Up(int pointer) {
  events_.push_back({Kind::kUp, ObjectRef(), pointer});
  if (listener_) listener_->Fed(FedInput::Of(FedInput::Kind::kPointerUp, pointer));
}

void Pointers::Enter(SceneObject& element, int pointer) {
  events_.push_back({Kind::kEnter, ObjectRef(element), pointer});
}

void Pointers::Leave(int pointer) {
  events_.push_back({Kind::kLeave, ObjectRef(), pointer});
  if (listener_) listener_->Fed(FedInput::Of(FedInput::Kind::kLeave, pointer));
}

void Pointers::PressAt(float x, float y, int pointer) {
  events_.push_back({Kind::kPressAt, ObjectRef(), pointer, x, y});
  if (listener_) listener_->Fed(FedInput::Of(FedInput::Kind::kPressAt, pointer, x, y));
}

void Pointers::ReleaseAt(float x, float y, int pointer) {
  events_.push_back({Kind::kReleaseAt, ObjectRef(), pointer, x, y});
  if (listener_) listener_->Fed(FedInput::Of(FedInput::Kind::kReleaseAt, pointer, x, y));
}

void Pointers::MoveTo(float x, float y, int pointer) {
  events_.push_back({Kind::kMoveTo, ObjectRef(), pointer, x, y});
  if (listener_) listener_->Fed(FedInput::Of(FedInput::Kind::kMoveTo, pointer, x, y));
}

// Each event is handled fully before the next, so a press and a release queued in one frame still
// make a click.
void Pointers::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kInput || events_.empty()) return;
  // Hooks may feed more events: those wait for the next frame.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    // Looked up per event: a hook may destroy the event system or load another scene.
    EventSystem* system = engine.FindFirst<EventSystem>();
    // Without an event system or its input module the event is dropped, not kept for later.
    if (system == nullptr || system->object().Get<PointerInputModule>() == nullptr) continue;
    switch (e.kind) {
      case Kind::kDown:
        // The element may have been destroyed since it was queued; the event then does nothing.
        if (SceneObject* o = e.element.get()) system->Down(*o, e.pointer);
        break;
      case Kind::kUp:
        system->Up(e.pointer);
        break;
      case Kind::kEnter:
        if (SceneObject* o = e.element.get()) system->Enter(o, e.pointer);
        break;
      case Kind::kLeave:
        system->Enter(nullptr, e.pointer);
        break;
      case Kind::kPressAt:
        system->PressAt(e.x, e.y, e.pointer);
        break;
      case Kind::kReleaseAt:
        system->ReleaseAt(e.x, e.y, e.pointer);
        break;
      case Kind::kMoveTo:
        system->MoveTo(e.x, e.y, e.pointer);
        break;
    }
  }
}

}  // namespace host
