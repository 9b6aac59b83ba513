#pragma once

#include "host/colour.h"
#include "host/component.h"
#include "host/service.h"

namespace host {

// A light on a scene object: a directional light shines along the object's +z, a point light
// from its position. The renderer uses the lights of active objects.
class Light : public Component {
 public:
  enum class Kind { kDirectional, kPoint };
  Kind kind = Kind::kDirectional;
  Colour colour;
  // Brightness multiplier, usually 0 to 2; 1 is the colour as given.
  float intensity = 1;
  // Reach of a point light, units.
  float range = 10;
};

// How the scene lights what no light reaches.
enum class AmbientMode {
  kSky,   // from the sky's colours
  kFlat,  // one colour everywhere (ambientColour)
};

// The scene's lighting settings, which scripts set and the renderer honours. They stay as set
// across scene loads until a script changes them.
class SceneLighting : public Service {
 public:
  AmbientMode ambientMode = AmbientMode::kSky;
  // The ambient (sky) colour; the flat mode lights everything with it.
  Colour ambientColour{0.21f, 0.23f, 0.26f, 1};
  // How strongly surfaces reflect the sky, 0 to 1.
  float reflectionIntensity = 1;
};

}  // namespace host
