#include "host/pointer.h"

#include <algorithm>

#include "host/engine.h"

namespace host {

namespace {

// Sends the hook to the first object from `element` up its parents that has a behaviour for it.
void Bubble(Engine& engine, SceneObject& element, uint32_t bit, const char* hook,
            const PointerEvent& event, void (Behaviour::*call)(const PointerEvent&)) {
  for (SceneObject* o = &element; o != nullptr; o = o->parent())
    if (engine.SendToBehaviours(*o, bit, hook, [&](Behaviour& b) { (b.*call)(event); }) > 0) return;
}

}  // namespace

void EventSystem::Enter(SceneObject* element, int pointer) {
  PointerState& state = pointers_[pointer];
  std::vector<ObjectRef> now;
  for (SceneObject* o = element; o != nullptr; o = o->parent()) now.emplace_back(*o);
  // Take the new chain first: an enter hook may move the pointer's element again.
  std::vector<ObjectRef> before = std::move(state.over);
  state.over = now;
  PointerEvent event{pointer};
  for (const ObjectRef& ref : now) {
    if (std::find(before.begin(), before.end(), ref) != before.end()) break;
    if (SceneObject* o = ref.get())
      engine().SendToBehaviours(*o, kHookPointerEnter, "onPointerEnter",
                                [&](Behaviour& b) { b.onPointerEnter(event); });
  }
}

void EventSystem::Down(SceneObject& element, int pointer) {
  ObjectRef target(element);
  Enter(&element, pointer);
  SceneObject* o = target.get();  // an enter hook may have destroyed it
  if (o == nullptr) return;
  pointers_[pointer].pressed = *o;
  Bubble(engine(), *o, kHookPointerDown, "onPointerDown", PointerEvent{pointer},
         &Behaviour::onPointerDown);
}

void EventSystem::Up(int pointer) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  SceneObject* o = it->second.pressed.get();
  it->second.pressed = nullptr;
  if (o != nullptr)
    Bubble(engine(), *o, kHookPointerUp, "onPointerUp", PointerEvent{pointer},
           &Behaviour::onPointerUp);
}

void Pointers::Down(SceneObject& element, int pointer) {
  events_.push_back({Kind::kDown, ObjectRef(element), pointer});
}

void Pointers::Up(int pointer) { events_.push_back({Kind::kUp, ObjectRef(), pointer}); }

void Pointers::Enter(SceneObject& element, int pointer) {
  events_.push_back({Kind::kEnter, ObjectRef(element), pointer});
}

void Pointers::Leave(int pointer) { events_.push_back({Kind::kLeave, ObjectRef(), pointer}); }

void Pointers::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::kInput || events_.empty()) return;
  // Hooks may feed more events: those wait for the next frame.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    // Looked up per event: a hook may destroy the event system or load another scene.
    EventSystem* system = engine.FindFirst<EventSystem>();
    if (system == nullptr || system->object().Get<PointerInputModule>() == nullptr) continue;
    switch (e.kind) {
      case Kind::kDown:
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
    }
  }
}

}  // namespace host
