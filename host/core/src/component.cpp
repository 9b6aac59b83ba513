/*
 * Ties components to their object's engine; a behaviour runs only while it is enabled and its
 * object is active in the scene.
 */
#include "host/component.h"

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

Engine& Component::engine() const { return object_->engine(); }

void Behaviour::set_enabled(bool on) {
  if (destroyed()) return;  // a behaviour being removed stays off
  enabled_ = on;
}

bool Behaviour::isRunning() const { return enabled_ && object().activeInScene(); }

void Behaviour::StartRoutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }

}  // namespace host
