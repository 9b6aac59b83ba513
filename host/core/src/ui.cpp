/*
 * Runs a button's listeners when it is clicked and picks its tint from its state.
 */
#include "host/ui.h"

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

void Button::AddActivation(SceneObject& target, bool active) {
  ObjectRef ref(target);
  // The empty first field marks a listener without a target behaviour, so Click runs it on behalf
  // of the button and checks the captured object instead.
  listeners_.push_back({nullptr, [ref, active] { ref->SetActiveFlag(active); }, ref});
}

void Button::Click() {
  if (!object().activeInScene()) return;
  Engine& host = engine();
  if (clickSound.samples) host.audio().PlayInterfaceSound(clickSound, 1, host.time().frameCount);
  // A listener may load a scene or destroy this button: that waits for the end of the click.
  Engine::CallScope scope(host);
  // Iterates over a copy, so a listener that adds another cannot invalidate the loop; the new one
  // first runs on the next click.
  auto listeners = listeners_;
  for (auto& listener : listeners) {
    if (!listener.target) {
      if (listener.activated)
        host.RunHook(*this, "click", listener.call);
      else
        host.log().Error(object().path() + "/Button (click): the object it shows no longer exists");
      continue;
    }
    Behaviour* target = listener.target();
    if (target == nullptr || target->destroyed())
      host.log().Error(object().path() + "/Button (click): the listener's object no longer exists");
    else if (target->started() && target->isRunning())
      host.RunHook(*target, "click", listener.call);
  }
}

// Disabled takes precedence over held.
Colour Button::tint() const {
  if (!interactable) return disabledTint;
  return held_by_ > 0 ? pressedTint : normalTint;
}

}  // namespace host
