#pragma once

#include "host/engine.h"
#include "host/process_state.h"
#include "shared/state.h"

// On the traffic's root object: hides it, with the traffic under it, while traffic is off.
class traffic_system_on_off : public host::Behaviour, public shared::traffic_system_on_off {
 public:
  void onStart() override { HideWhileOff(); }
  void onFrame() override { HideWhileOff(); }

 private:
  // Nothing here shows the root again: traffic that has gone stays gone for the scene.
  void HideWhileOff() {
    if (traffic_system_bool) object().SetActiveFlag(false);
  }
};
