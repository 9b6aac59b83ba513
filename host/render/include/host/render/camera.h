#pragma once

#include <cstdint>
#include <memory>

#include "host/component.h"
#include "host/layers.h"
#include "host/render/colour.h"
#include "host/render/render_target.h"

namespace host {

// What a camera puts behind what it draws.
enum class ClearMode {
  kSky,      // the render settings' sky gradient
  kColour,   // clearColour
  kNothing,  // draws over the cameras before it (overlays)
};

// Draws the scene's mesh renderers on its layers, from its object's pose (looking along the
// object's +z, y up), into the screen or a render target. Cameras draw in order of `depth`
// every frame, in the frame's render phase.
class Camera : public Component {
 public:
  bool enabled = true;
  // Vertical field of view in degrees; typical 60.
  float fieldOfView = 60;
  // Nearest and farthest distances drawn, in units; typical 0.3 and 1000.
  float nearPlane = 0.3f;
  float farPlane = 1000;
  ClearMode clearMode = ClearMode::kSky;
  Colour clearColour = Colour::Bytes(49, 77, 121);
  // Mask of the layers drawn (LayerBit(layer) | ...); the default draws every layer.
  uint32_t drawnLayers = kAllLayers;
  // Where it draws; empty: the screen.
  std::shared_ptr<RenderTarget> target;
  // Lower depths draw first, so a higher one draws on top.
  float depth = 0;

  // Draws once at once, also while disabled or inactive (captures, thumbnails).
  void RenderNow();
  // How many times it has drawn.
  long renderCount() const { return render_count_; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Renderer;
  long render_count_ = 0;
};

}  // namespace host
