#pragma once

#include "host/engine.h"

namespace content {

// Stands where the garage's free-mode loading scripts will sit: a click loads `scene` at once.
// Those scripts show an interstitial first; when they arrive they take this one's place on the
// same garage objects.
class FreeModeEntry : public host::Behaviour {
 public:
  int scene = 2;
  void Load() { engine().LoadScene(scene); }
};

}  // namespace content
