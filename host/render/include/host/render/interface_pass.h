#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "host/interface_layout.h"
#include "host/render/font_rasterizer.h"
#include "host/service.h"

namespace host {

class Engine;
class RenderBackend;

// One corner of an interface quad.
struct InterfaceVertex {
  float x, y;                           // pixels from the screen's top-left corner
  float u, v;                           // in the atlas
  float r, g, b, a;                     // tint, alpha not premultiplied
  float localX, localY;                 // pixels from the quad's centre, for rounded corners
  float halfWidth, halfHeight, radius;  // pixels; a radius of 0 draws square corners
};

// The one picture every element of the interface samples from: pictures, letters and a white
// patch for plain colours, packed side by side. RGBA with premultiplied alpha, rows top to
// bottom. `version` changes whenever the pixels do.
struct InterfaceAtlas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  long version = 0;
};

// Everything the interface draws in a frame, in drawing order: triangles over the screen, all
// from one atlas, so that the backend draws them with a single call.
struct InterfaceDrawList {
  std::vector<InterfaceVertex> vertices;
  std::vector<std::uint32_t> indices;
  const InterfaceAtlas* atlas = nullptr;
};

// A label as a frame drew it: its text, its element's path from the canvas's root object
// ("Canvas/Garage/Title") and where the element lies on the screen.
struct DrawnLabel {
  std::string text;
  std::string path;
  PixelRect rect;
};

// Draws the canvases over the cameras: engine.Get<InterfacePass>(). The renderer runs it after
// the cameras, on a backend that draws interfaces. Text needs a font backend (SetFonts);
// without one labels draw nothing.
class InterfacePass : public Service {
 public:
  explicit InterfacePass(Engine& engine);
  ~InterfacePass() override;

  // Installs the font backend (nullptr: none, labels draw nothing).
  void SetFonts(std::unique_ptr<FontRasterizer> fonts);
  bool hasFonts() const { return fonts_ != nullptr; }

  // Lays out every canvas for the screen the interface service names and hands the triangles
  // to `backend`.
  void Draw(RenderBackend& backend);
  // Builds the frame's triangles without drawing them (tests, tools).
  const InterfaceDrawList& Build();

  // What the last frame drew: quads (images, letters) and the backend's draw calls.
  int quads() const { return quads_; }
  int drawCalls() const { return draw_calls_; }
  // With `recordLabels` on (tools that tell what the screen shows), the labels whose letters the
  // last frame drew (not blank, not faded out), in drawing order.
  bool recordLabels = false;
  const std::vector<DrawnLabel>& labels() const { return labels_; }

 private:
  struct Slot {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Glyph {
    Slot slot;
    int left = 0, top = 0;
    float advance = 0;
    bool drawn = false;  // false: a blank (space) or a character the font lacks
  };
  struct PictureSlot {
    std::shared_ptr<const std::vector<std::uint8_t>> keep;  // so the address is not reused
    Slot slot;
  };
  using GlyphKey = std::tuple<int, int, char32_t>;  // style, pixel size, character

  void ResetAtlas();
  bool Allocate(int w, int h, Slot& out);
  void Blit(const Slot& slot, const std::uint8_t* rgba, bool premultiply, int source_width);
  const Glyph* GlyphFor(FontStyle style, int pixel_size, char32_t c);
  const FontMetrics* MetricsFor(FontStyle style, int pixel_size);
  const PictureSlot* PictureFor(const Picture& picture);
  void AddQuad(const InterfaceElement& e, const CanvasRect& rect, const Slot& slot, Colour colour,
               float radius_units, const CanvasRect* clip);
  void AddImage(const InterfaceElement& e, const Image& image);
  void AddText(const InterfaceElement& e, const Text& text);

  Engine& engine_;
  std::unique_ptr<FontRasterizer> fonts_;
  InterfaceAtlas atlas_;
  InterfaceDrawList list_;
  // Shelves of the atlas: each a row of slots of at most its height.
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  std::vector<Shelf> shelves_;
  int shelf_top_ = 0;
  bool overflowed_ = false;  // something did not fit: the atlas starts afresh next frame
  Slot white_;
  std::map<GlyphKey, Glyph> glyphs_;
  std::map<std::pair<int, int>, FontMetrics> metrics_;
  std::unordered_map<const void*, PictureSlot> pictures_;
  std::vector<std::string> too_large_;  // pictures reported as not fitting, by name
  int quads_ = 0;
  int draw_calls_ = 0;
  std::vector<DrawnLabel> labels_;
};

}  // namespace host
