#pragma once

#include "host/colour.h"
#include "host/component.h"

namespace host {

enum class LightKind {
  kDirectional,  // sunlight along its object's +z, everywhere
  kPoint,        // from its object's position, fading out at `range`
};

// A light on lit materials. The renderer uses the brightest directional light and the four
// point lights nearest each camera.
class Light : public Component {
 public:
  bool enabled = true;
  LightKind kind = LightKind::kDirectional;
  Colour colour = Colour::White();
  // Multiplies the colour; typical 1 (sun) and 1 to 3 (lamps).
  float intensity = 1;
  // Point lights: units at which the light has faded to nothing.
  float range = 10;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Renderer;
  size_t slot_ = 0;
};

}  // namespace host
