#pragma once

#include <memory>
#include <vector>

#include "host/image/rgb_image.h"
#include "host/render/camera.h"
#include "host/render/material.h"
#include "host/render/matrix.h"
#include "host/render/mesh.h"
#include "host/render/quality_settings.h"
#include "host/render/render_settings.h"
#include "host/render/render_target.h"
#include "host/render/screen.h"

namespace host {

struct InterfaceDrawList;

// Texels along each side of the sun's shadow picture.
inline constexpr int kShadowMapSize = 1024;

// Where a mesh is drawn: local to world for its points and its normals.
struct Placement {
  Mat4 model;
  float normalMatrix[9];  // column-major 3 x 3: local normals to world
};

// One thing to draw: a mesh with a material at a placement (which the renderer keeps for the
// frame, shared by the view and the shadows: an item stays small to sort).
struct DrawItem {
  const MeshPtr* mesh;
  const MaterialPtr* material;
  const Placement* placement;
  float distance;  // from the eye to the middle of its bounds
};

struct PointLightData {
  Vec3 position;
  Colour colour;  // times intensity
  float range;
};

// Everything one camera draws, culled and sorted by material.
struct RenderView {
  const std::shared_ptr<RenderTarget>* target;  // empty: the screen
  ClearMode clearMode;
  Colour clearColour;
  Mat4 view, projection;
  Vec3 eye;
  bool hasSun = false;
  Vec3 sunDirection;                        // the way the light travels, unit length
  Colour sunColour;                         // times intensity
  std::vector<PointLightData> pointLights;  // at most 4
  const RenderSettings* settings;
  float time = 0;  // seconds of game time, for surfaces that move by themselves (waves)
  // Opaque items by material, then the transparent ones farthest first.
  std::vector<DrawItem> items;
  // With a sun and shadows on: what throws shadows into the view, and the sun's view of it
  // (world to the shadow picture's clip space, an orthographic box along the sun).
  bool shadows = false;
  Mat4 shadowViewProjection;
  std::vector<DrawItem> shadowCasters;
};

// How the render service reaches the graphics system. Everything it is given has been culled,
// sorted and counted already.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // "none", "gles offscreen", "gles window".
  virtual const char* name() const = 0;
  // Before a frame's views: the quality settings and the screen as they are now. The backend
  // carries out a screen request and writes the screen's real size back.
  virtual void BeginFrame(const QualitySettings& /*quality*/, Screen& /*screen*/) {}
  virtual void Draw(const RenderView& view) = 0;
  // Whether the backend draws the interface over the cameras; the renderer builds the
  // interface's triangles only for one that does.
  virtual bool DrawsInterface() const { return false; }
  // After the frame's views, before EndFrame: the interface's triangles over the screen.
  virtual void DrawInterface(const InterfaceDrawList& /*list*/) {}
  // After a frame's views: a window shows what was drawn.
  virtual void EndFrame() {}
  // The last picture drawn into `target` (nullptr: the screen), top row first.
  virtual RgbImage ReadBack(const RenderTarget* target) = 0;
  // The same into `into`, reusing its pixel buffer when it has the target's size (image
  // sequences read every frame into the same buffers).
  virtual void ReadBackInto(const RenderTarget* target, RgbImage& into) { into = ReadBack(target); }
  // Samples a pixel of `target` (nullptr: the screen) as the graphics system made it.
  virtual int Samples(const RenderTarget* target) = 0;
  // Returns once everything drawn so far is finished (benchmarks time whole frames with it).
  virtual void Finish() {}
};

// Draws nothing: cameras still count their renders, and read-back gives each target's last
// clear colour (black before the first draw). The default, for tests and headless runs.
std::unique_ptr<RenderBackend> MakeNoneBackend();

}  // namespace host
