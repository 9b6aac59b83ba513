/*
 * Points at scene objects and components through a table and a handle. Assigning stores both, or
 * clears them for a null pointer; dereferencing looks the target up again and throws a
 * MissingReference with the field's name when nothing is found.
 */
#include "host/handle.h"

#include "host/component.h"
#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

MissingReference::MissingReference(const char* field, bool was_set)
    : std::runtime_error(std::string("reference '") + field +
                         (was_set ? "' points at an object that no longer exists" : "' is empty")),
      field_(field),
      was_set_(was_set) {}

ObjectRef::ObjectRef(SceneObject& target)
    : table_(&target.engine().objectTable()), handle_(target.handle()) {
  detail::NoteRef(this, true);
}

// Only the target is taken over; field_ stays, so an error still names the reference assigned to.
ObjectRef& ObjectRef::operator=(const ObjectRef& o) {
  table_ = o.table_;
  handle_ = o.handle_;
  return *this;
}

ObjectRef& ObjectRef::operator=(SceneObject& target) {
  table_ = &target.engine().objectTable();
  handle_ = target.handle();
  return *this;
}

ObjectRef& ObjectRef::operator=(SceneObject* target) {
  if (target) return *this = *target;
  table_ = nullptr;
  handle_ = {};
  return *this;
}

SceneObject& ObjectRef::operator*() const {
  SceneObject* o = get();
  // A null handle reports "is empty"; a handle that no longer finds its object reports that it is
  // gone.
  if (o == nullptr) throw MissingReference(field_, !handle_.null());
  return *o;
}

Component& ComponentRefBase::Require() const {
  Component* c = Resolve();
  if (c == nullptr) throw MissingReference(field_, !handle_.null());
  return *c;
}

void ComponentRefBase::Point(Component* target) {
  if (target == nullptr) {
    table_ = nullptr;
    handle_ = {};
    return;
  }
  table_ = &target->engine().componentTable();
  handle_ = target->handle();
}

}  // namespace host
