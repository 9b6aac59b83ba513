#pragma once

#include "host/engine.h"

// A hint that hides itself when first enabled, unless told to stay.
class ToolTip : public host::Behaviour {
 public:
  bool m_disableOnStart = true;

  void onStart() override { object().SetActiveFlag(!m_disableOnStart); }
};
