#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

class SceneObject;
class Component;

// An index into a slot table plus the generation of the slot when the handle was made.
// A freed slot bumps its generation, so an old handle no longer resolves. Zero is null.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool null() const { return generation == 0; }
  constexpr bool operator==(const Handle&) const = default;
};

// Owns nothing: maps handles to live pointers.
template <class T>
class SlotTable {
 public:
  Handle Insert(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
    }
    Slot& s = slots_[index];
    s.item = item;
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    return {index, s.generation};
  }
  void Remove(Handle h) {
    if (Get(h) == nullptr) return;
    slots_[h.index].item = nullptr;
    free_.push_back(h.index);
  }
  T* Get(Handle h) const {
    if (h.null() || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.item : nullptr;
  }

 private:
  struct Slot {
    T* item;
    uint32_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

using ObjectTable = SlotTable<SceneObject>;
using ComponentTable = SlotTable<Component>;

// Use of a reference field that is empty or whose target is gone. The host catches it at the
// hook that used the field and writes one error line naming the object, component and field.
class MissingReference : public std::runtime_error {
 public:
  MissingReference(const char* field, bool was_set);
  const char* field() const { return field_; }
  bool was_set() const { return was_set_; }

 private:
  const char* field_;
  bool was_set_;
};

namespace detail {

// Where a reference field sits inside its component, so that a copy of the component can point
// the field at the copied subtree.
struct RefSlot {
  uint32_t offset;  // bytes from the start of the component
  bool object;      // ObjectRef (true) or a Ref<T> (false)
};

// While the host constructs a component, every reference constructed inside its storage notes
// where it sits. References elsewhere (locals, containers, statics) are not fields: ignored.
struct RefCollector {
  const char* begin;
  const char* end;
  std::vector<std::pair<const void*, bool>> found;
  RefCollector* previous;
};
inline thread_local RefCollector* collecting_refs = nullptr;
inline void NoteRef(const void* ref, bool object) {
  for (RefCollector* c = collecting_refs; c != nullptr; c = c->previous) {
    auto* p = static_cast<const char*>(ref);
    if (p >= c->begin && p < c->end) {
      c->found.emplace_back(ref, object);
      return;
    }
  }
}

}  // namespace detail

// A weak reference to a scene object. As a script field it is declared with SCENE_OBJECT, which
// gives it the field's name for the error line when it is used while empty or gone.
class ObjectRef {
 public:
  ObjectRef() { detail::NoteRef(this, true); }
  explicit ObjectRef(const char* field) : field_(field) { detail::NoteRef(this, true); }
  ObjectRef(SceneObject& target);  // NOLINT: a handle converts from its target
  ObjectRef(const ObjectRef& o) : table_(o.table_), handle_(o.handle_), field_(o.field_) {
    detail::NoteRef(this, true);
  }
  // Assignment points the reference elsewhere; the field name stays.
  ObjectRef& operator=(const ObjectRef& o);
  ObjectRef& operator=(SceneObject& target);
  ObjectRef& operator=(SceneObject* target);

  // The target, or nullptr when empty or destroyed.
  SceneObject* get() const { return table_ ? table_->Get(handle_) : nullptr; }
  // The target; throws MissingReference when empty or destroyed.
  SceneObject& operator*() const;
  SceneObject* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  const char* field() const { return field_; }

 private:
  const ObjectTable* table_ = nullptr;
  Handle handle_;
  const char* field_ = "reference";
};

// Shared by every Ref<T>: resolves a component handle without knowing T.
class ComponentRefBase {
 public:
  ComponentRefBase() { detail::NoteRef(this, false); }
  explicit ComponentRefBase(const char* field) : field_(field) { detail::NoteRef(this, false); }
  ComponentRefBase(const ComponentRefBase& o)
      : table_(o.table_), handle_(o.handle_), field_(o.field_) {
    detail::NoteRef(this, false);
  }
  ComponentRefBase& operator=(const ComponentRefBase& o) {
    table_ = o.table_;
    handle_ = o.handle_;
    return *this;
  }
  const char* field() const { return field_; }

 protected:
  friend class Engine;  // points copied fields at the copies
  Component* Resolve() const { return table_ ? table_->Get(handle_) : nullptr; }
  Component& Require() const;
  void Point(Component* target);

 private:
  const ComponentTable* table_ = nullptr;
  Handle handle_;
  const char* field_ = "reference";
};

// A weak reference to a component of type T; a script field is declared with SCENE_REF.
template <class T>
class Ref : public ComponentRefBase {
 public:
  Ref() = default;
  explicit Ref(const char* field) : ComponentRefBase(field) {}
  Ref(T& target) { Point(&target); }  // NOLINT: a handle converts from its target
  Ref& operator=(T& target) {
    Point(&target);
    return *this;
  }
  Ref& operator=(T* target) {
    Point(target);
    return *this;
  }

  // The target, or nullptr when empty or destroyed.
  T* get() const { return static_cast<T*>(Resolve()); }
  // The target; throws MissingReference when empty or destroyed.
  T& operator*() const { return static_cast<T&>(Require()); }
  T* operator->() const { return &**this; }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace host

// Reference fields of scripts, each naming itself once: `SCENE_OBJECT(mission1);` and
// `SCENE_REF(host::Text, text_timer);`.
#define SCENE_OBJECT(name) \
  ::host::ObjectRef name { #name }
#define SCENE_REF(Type, name) \
  ::host::Ref<Type> name { #name }
