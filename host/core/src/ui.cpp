#include "host/ui.h"

#include "host/engine.h"

namespace host {

void Button::Click() {
  if (!object().activeInScene()) return;
  Engine& host = engine();
  // A listener may load a scene or destroy this button: that waits for the end of the click.
  Engine::CallScope scope(host);
  auto listeners = listeners_;
  for (auto& listener : listeners) host.RunHook(*this, "click", listener);
}

Colour Button::tint() const {
  if (!interactable) return disabledTint;
  return held_by_ > 0 ? pressedTint : normalTint;
}

}  // namespace host
