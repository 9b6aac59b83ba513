#include "host/ui.h"

#include "host/engine.h"

namespace host {

void Button::Click() {
  if (!gameObject().activeInHierarchy()) return;
  // A listener may add listeners or load a scene; walk a snapshot.
  auto listeners = listeners_;
  for (auto& listener : listeners) engine().RunHook(*this, "click", listener);
}

}  // namespace host
