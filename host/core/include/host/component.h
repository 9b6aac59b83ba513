#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/handle.h"

namespace host {

class Engine;
class SceneObject;
class Collider;
class Routine;
struct Contact;
struct PointerEvent;
class OperationTable;

// Something attached to a scene object: a host part (collider, label, audio source …) or a
// behaviour. Owned by its object.
class Component {
 public:
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  Engine& engine() const;
  // The component's type name as the log shows it ("start_mission").
  const std::string& typeName() const { return *type_name_; }
  Handle handle() const { return handle_; }
  // Removal was asked for (its own or its object's); it gets no further calls.
  bool destroyed() const { return destroyed_; }
  // It sits on an object: the host attached it (a component made on its own, as a set of
  // defaults to read, has none).
  bool attached() const { return object_ != nullptr; }

 protected:
  Component() = default;
  // A copy belongs to no object until the host attaches it.
  Component(const Component&) {}
  Component& operator=(const Component&) = delete;

  // Called by the host right after the component joins, or before it leaves, the scene.
  // Host parts use them to register with their service.
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  // The component's object changed whether it is active in the scene.
  virtual void OnActiveChanged() {}

 private:
  friend class SceneObject;
  friend class Engine;
  using Cloner = std::unique_ptr<Component> (*)(const Component&, std::vector<detail::RefSlot>&);
  SceneObject* object_ = nullptr;
  Handle handle_;
  const std::string* type_name_ = nullptr;
  Cloner clone_ = nullptr;                   // null for components that cannot be copied
  std::vector<detail::RefSlot> ref_fields_;  // where its reference fields sit
  bool destroyed_ = false;  // removal asked for; it leaves when nothing runs in the scene
};

// What a behaviour overrides, found at compile time when it is added: the host calls only
// the hooks a behaviour has.
enum HookBits : uint32_t {
  kHookCreate = 1u << 0,
  kHookStart = 1u << 1,
  kHookFrame = 1u << 2,
  kHookAfterFrame = 1u << 3,
  kHookPhysicsStep = 1u << 4,
  kHookCollision = 1u << 5,
  kHookTriggerEntry = 1u << 6,
  kHookPointerDown = 1u << 7,
  kHookPointerUp = 1u << 8,
  kHookPointerEnter = 1u << 9,
  kHookAppPause = 1u << 10,
  kHookAppQuit = 1u << 11,
};

// A script: the game's own code on a scene object. Every hook is optional.
class Behaviour : public Component {
 public:
  // Once, when its object is first active in the scene (for scene content: after the scene
  // builder has filled every field).
  virtual void onCreate() {}
  // Once, before the first onFrame(), the first time the behaviour is enabled on an active object.
  virtual void onStart() {}
  // Every frame.
  virtual void onFrame() {}
  // Every frame, after every onFrame() and the frame's routines, tweens and animations.
  virtual void onAfterFrame() {}
  // Every physics step (0.02 s of game time by default), before the simulation.
  virtual void onPhysicsStep() {}
  // A solid collider of another object began to touch one of this object.
  virtual void onCollision(const Contact& /*contact*/) {}
  // `other` began to overlap a trigger of this object, or this object entered the trigger `other`.
  virtual void onTriggerEntry(const Contact& /*contact*/) {}
  // Pointer pressed, released, or moved onto this interface element.
  virtual void onPointerDown(const PointerEvent& /*event*/) {}
  virtual void onPointerUp(const PointerEvent& /*event*/) {}
  virtual void onPointerEnter(const PointerEvent& /*event*/) {}
  // The application went to the background (true) or came back (false).
  virtual void onAppPause(bool /*paused*/) {}
  // The application is about to quit.
  virtual void onAppQuit() {}

  // The operations this behaviour offers by name, for animation events and tools
  // (host/operations.h); none unless the behaviour lists them.
  virtual const OperationTable* operations() const { return nullptr; }

  bool enabled() const { return enabled_; }
  // A disabled behaviour gets no frame, physics or contact calls.
  void set_enabled(bool on);
  // Enabled and on an object that is active in the scene.
  bool isRunning() const;
  // onStart() has run (or was due and the behaviour has none).
  bool started() const { return started_; }

  // Runs `routine` now until its first wait; the host resumes it later. It ends with the
  // object (destroyed or deactivated).
  void StartRoutine(Routine routine);

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

 private:
  friend class Engine;
  friend class SceneObject;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool start_queued_ = false;
};

namespace detail {

// Constructs a T with `make(storage)` and returns where its reference fields sit.
template <class T, class Make>
std::unique_ptr<T> ConstructNotingRefs(std::vector<RefSlot>& slots, Make&& make) {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned component");
  void* raw = ::operator new(sizeof(T));
  RefCollector collector{static_cast<const char*>(raw),
                         static_cast<const char*>(raw) + sizeof(T),
                         {},
                         collecting_refs};
  collecting_refs = &collector;
  T* made = nullptr;
  try {
    made = make(raw);
  } catch (...) {
    collecting_refs = collector.previous;
    ::operator delete(raw);
    throw;
  }
  collecting_refs = collector.previous;
  auto* base = reinterpret_cast<const char*>(static_cast<const Component*>(made));
  for (const auto& [where, object] : collector.found)
    slots.push_back({static_cast<uint32_t>(static_cast<const char*>(where) - base), object});
  return std::unique_ptr<T>(made);
}

// Hooks that T declares itself (or through a base other than Behaviour).
template <class T>
constexpr uint32_t HooksOf() {
  uint32_t bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::onCreate), void (Behaviour::*)()>) bits |= kHookCreate;
  if constexpr (!std::is_same_v<decltype(&T::onStart), void (Behaviour::*)()>) bits |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) bits |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Behaviour::*)()>)
    bits |= kHookAfterFrame;
  if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>)
    bits |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::onCollision), void (Behaviour::*)(const Contact&)>)
    bits |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEntry), void (Behaviour::*)(const Contact&)>)
    bits |= kHookTriggerEntry;
  if constexpr (!std::is_same_v<decltype(&T::onPointerDown),
                                void (Behaviour::*)(const PointerEvent&)>)
    bits |= kHookPointerDown;
  if constexpr (!std::is_same_v<decltype(&T::onPointerUp),
                                void (Behaviour::*)(const PointerEvent&)>)
    bits |= kHookPointerUp;
  if constexpr (!std::is_same_v<decltype(&T::onPointerEnter),
                                void (Behaviour::*)(const PointerEvent&)>)
    bits |= kHookPointerEnter;
  if constexpr (!std::is_same_v<decltype(&T::onAppPause), void (Behaviour::*)(bool)>)
    bits |= kHookAppPause;
  if constexpr (!std::is_same_v<decltype(&T::onAppQuit), void (Behaviour::*)()>)
    bits |= kHookAppQuit;
  return bits;
}

}  // namespace detail
}  // namespace host
