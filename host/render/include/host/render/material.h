#pragma once

#include <memory>

#include "host/colour.h"
#include "host/image/rgb_image.h"

namespace host {

// How a surface looks: a colour that tints the mesh's vertex colours, an optional picture
// (top row first, tiled by the mesh's texture coordinates) and whether the lights shade it.
// Share one material between renderers: the renderer sorts and merges by material.
struct Material {
  Colour colour = Colour::White();
  std::shared_ptr<const RgbImage> picture;
  // Unlit surfaces show their colour as it is (signs, sky props, markers that glow).
  bool lit = true;
  // See-through surfaces (water, glass, fades) blend by the alpha of the colour and the
  // vertices. They draw after everything opaque, farthest first, hide nothing behind them
  // and cast no shadow.
  bool transparent = false;
  // Height in units of the waves that run over the surface (water); 0 for a still surface.
  float waves = 0;
  // Whether it throws a shadow in the sun; only lit opaque surfaces do.
  bool castsShadow = true;
};

using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace host
