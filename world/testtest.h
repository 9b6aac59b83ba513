#pragma once

#include "host/engine.h"

// Pins its object to where it stood when first enabled.
class testtest : public host::Behaviour {
 public:
  host::Vec3 hallo;

  void onStart() override { hallo = object().position(); }
  void onFrame() override { object().SetPosition(hallo); }
};
