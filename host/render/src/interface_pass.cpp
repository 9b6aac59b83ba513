/*
 * Turns the interface's elements into one list of triangles that all sample a single atlas, so a
 * whole interface takes one draw call. Draw calls Build, which walks the elements and adds a quad
 * for each image and each visible letter, then hands the list to the backend. Pictures and letters
 * are copied into the atlas on first use and found again by key afterwards. If the atlas fills up
 * during a walk, whatever found no room goes without its picture or letter for that frame, and the
 * next Build starts the atlas afresh.
 */
#include "host/render/interface_pass.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/render/render_backend.h"
#include "host/scene_object.h"

namespace host {
namespace {

// Big enough for every picture and letter size of a screen at once; a frame that needs more
// starts the atlas afresh.
constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;  // transparent pixels round each slot, so neighbours never bleed

// Reads UTF-8: the lead byte's high bits tell how many bytes follow. For C3 A9, extra is 1, the
// mask 1F leaves 3, and 3 * 64 + 29 (hex) gives E9, the letter é.
std::u32string Decode(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A byte that cannot start a character, or a character cut off by the end of the text, becomes
    // one question mark, and reading goes on at the next byte.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

InterfacePass::InterfacePass(Engine& engine) : engine_(engine) { ResetAtlas(); }
InterfacePass::~InterfacePass() = default;

void InterfacePass::SetFonts(std::unique_ptr<FontRasterizer> fonts) {
  fonts_ = std::move(fonts);
  // Letters drawn by the previous fonts must not be found again. With null fonts, AddText draws
  // nothing.
  ResetAtlas();
}

// Slots in the glyph and picture caches point into the old pixels, so the caches are emptied
// together with the atlas. The shelves must be cleared before the white patch asks for its place.
void InterfacePass::ResetAtlas() {
  atlas_.width = atlas_.height = kAtlasSize;
  atlas_.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  ++atlas_.version;
  shelves_.clear();
  shelf_top_ = 0;
  overflowed_ = false;
  glyphs_.clear();
  pictures_.clear();
  // A white patch for plain colours; sampled at its middle, so filtering never reaches its edge.
  Allocate(4, 4, white_);
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  Blit(white_, white.data(), false, 4);
}

// Packs slots left to right on shelves stacked downwards. The slot returned is the inside, without
// its padding: an 18-pixel-high letter needs 20, and so fits on shelves 20 to 40 high.
bool InterfacePass::Allocate(int w, int h, Slot& out) {
  int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  // Starting afresh would not help something this large, so it fails without marking the atlas as
  // full.
  if (pw > kAtlasSize || ph > kAtlasSize) return false;
  for (Shelf& s : shelves_) {
    // A shelf takes slots up to its height, but not ones far lower that would waste it.
    if (ph <= s.height && ph * 2 >= s.height && s.used + pw <= kAtlasSize) {
      out = {s.used + kPadding, s.y + kPadding, w, h};
      s.used += pw;
      return true;
    }
  }
  if (shelf_top_ + ph > kAtlasSize) {
    // Tells the next Build to start afresh; slots handed out so far in this frame stay valid.
    overflowed_ = true;
    return false;
  }
  // A new shelf is as high as the slot that opens it.
  shelves_.push_back({shelf_top_, ph, pw});
  out = {kPadding, shelf_top_ + kPadding, w, h};
  shelf_top_ += ph;
  return true;
}

// Copies slot.h rows out of a source whose rows are source_width pixels long. Only the inside of
// the slot is written, so its padding stays transparent. With premultiply, colours are scaled by
// alpha and rounded to the nearest: 200 at alpha 128 becomes 100, and full alpha changes nothing.
void InterfacePass::Blit(const Slot& slot, const std::uint8_t* rgba, bool premultiply,
                         int source_width) {
  for (int y = 0; y < slot.h; ++y) {
    const std::uint8_t* src = rgba + static_cast<size_t>(y) * source_width * 4;
    std::uint8_t* dst =
        atlas_.rgba.data() + (static_cast<size_t>(slot.y + y) * kAtlasSize + slot.x) * 4;
    for (int x = 0; x < slot.w; ++x, src += 4, dst += 4) {
      unsigned a = src[3];
      for (int k = 0; k < 3; ++k)
        dst[k] = premultiply ? static_cast<std::uint8_t>((src[k] * a + 127) / 255) : src[k];
      dst[3] = static_cast<std::uint8_t>(a);
    }
  }
  ++atlas_.version;
}

// Needs fonts to be set, as GlyphFor does; AddText checks that before calling either.
const FontMetrics* InterfacePass::MetricsFor(FontStyle style, int pixel_size) {
  auto key = std::make_pair(static_cast<int>(style), pixel_size);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return &it->second;
  FontMetrics m;
  if (!fonts_->Metrics(style, pixel_size, m)) return nullptr;
  return &metrics_.emplace(key, m).first->second;
}

// Returns nullptr only when the atlas has no room. That outcome is not cached, so the letter is
// tried again the next time it is asked for.
const InterfacePass::Glyph* InterfacePass::GlyphFor(FontStyle style, int pixel_size, char32_t c) {
  GlyphKey key{static_cast<int>(style), pixel_size, c};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  GlyphBitmap bitmap;
  Glyph g;
  if (fonts_->Glyph(style, pixel_size, c, bitmap)) {
    g.left = bitmap.left;
    g.top = bitmap.top;
    g.advance = bitmap.advance;
    // A character without pixels, such as a space, takes no slot but still moves the pen by its
    // advance.
    if (bitmap.width > 0 && bitmap.height > 0) {
      if (!Allocate(bitmap.width, bitmap.height, g.slot)) return nullptr;
      // White letters whose coverage is their alpha, premultiplied.
      std::vector<std::uint8_t> rgba(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
      for (size_t i = 0; i < bitmap.coverage.size(); ++i)
        std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, bitmap.coverage[i]);
      Blit(g.slot, rgba.data(), false, bitmap.width);
      g.drawn = true;
    }
  } else if (c != U'?') {
    const Glyph* replacement = GlyphFor(style, pixel_size, U'?');
    if (replacement == nullptr) return nullptr;
    g = *replacement;
  }
  return &glyphs_.emplace(key, g).first->second;
}

const InterfacePass::PictureSlot* InterfacePass::PictureFor(const Picture& picture) {
  // Blit reads width * height * 4 bytes, so a picture with a shorter buffer is refused.
  if (picture.empty() || picture.width <= 0 || picture.height <= 0 ||
      picture.rgba->size() < static_cast<size_t>(picture.width) * picture.height * 4)
    return nullptr;
  auto it = pictures_.find(picture.rgba.get());
  if (it != pictures_.end()) return &it->second;
  PictureSlot p;
  // The cache key is the buffer's address; holding the buffer keeps that address from being reused
  // for another picture.
  p.keep = picture.rgba;
  if (!Allocate(picture.width, picture.height, p.slot)) {
    // Only a picture that can never fit is reported, once per name; one that merely found the
    // atlas full is tried again later.
    if (picture.width + 2 * kPadding > kAtlasSize || picture.height + 2 * kPadding > kAtlasSize) {
      if (std::find(too_large_.begin(), too_large_.end(), picture.name) == too_large_.end()) {
        too_large_.push_back(picture.name);
        std::string line = "interface: the picture '";
        line += picture.name;
        line += "' is larger than the interface atlas (" + std::to_string(kAtlasSize) +
                " pixels a side); it shows as its plain colour";
        engine_.log().Error(line);
      }
    }
    return nullptr;
  }
  Blit(p.slot, picture.rgba->data(), true, picture.width);
  return &pictures_.emplace(picture.rgba.get(), p).first->second;
}

// Adds one rectangle, given in the element's own units, with its part of the atlas. Turning and
// scaling happen corner by corner, so the rectangle may end up slanted on the screen.
void InterfacePass::AddQuad(const InterfaceElement& e, const CanvasRect& rect_in,
                            const Slot& slot_in, Colour colour, float radius_units,
                            const CanvasRect* clip) {
  if (colour.a <= 0) return;
  CanvasRect rect = rect_in;
  float u0 = static_cast<float>(slot_in.x), v0 = static_cast<float>(slot_in.y);
  float u1 = u0 + static_cast<float>(slot_in.w), v1 = v0 + static_cast<float>(slot_in.h);
  if (clip != nullptr) {
    // Cut the quad at the clip rectangle, moving its texture coordinates along (y up: v runs
    // downwards from the top edge).
    CanvasRect r = rect;
    float w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    float l = std::max(r.left, clip->left), rt = std::min(r.right, clip->right);
    float b = std::max(r.bottom, clip->bottom), t = std::min(r.top, clip->top);
    if (l >= rt || b >= t) return;
    // Texture coordinates move in proportion to the cut: a quad from 0 to 10 showing texels 100 to
    // 120, cut at 2.5, starts at texel 105.
    float nu0 = u0 + (u1 - u0) * (l - r.left) / w, nu1 = u0 + (u1 - u0) * (rt - r.left) / w;
    float nv0 = v0 + (v1 - v0) * (r.top - t) / h, nv1 = v0 + (v1 - v0) * (r.top - b) / h;
    rect = {l, b, rt, t};
    u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
  }
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  Point2 corners[4] = {{rect.left, rect.top},
                       {rect.right, rect.top},
                       {rect.right, rect.bottom},
                       {rect.left, rect.bottom}};
  float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  // Pixels per unit along the element's own axes, for the rounded corners.
  float sx = e.view.scale * std::hypot(e.toCanvas.a, e.toCanvas.b);
  float sy = e.view.scale * std::hypot(e.toCanvas.c, e.toCanvas.d);
  float hw = rect.width() * 0.5f * sx, hh = rect.height() * 0.5f * sy;
  // The radius is held to half the shorter side: 30 pixels on a 100 x 40 button become 20.
  float radius = std::min(radius_units * std::min(sx, sy), std::min(hw, hh));
  auto base = static_cast<std::uint32_t>(list_.vertices.size());
  // Corner positions in pixels from the quad's middle, before any turning; each vertex carries
  // them with the half-sizes and the radius.
  float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  for (int k = 0; k < 4; ++k) {
    Point2 p = e.view.ToPixels(e.toCanvas.Apply(corners[k]));
    list_.vertices.push_back({p.x, p.y, us[k] * inv, vs[k] * inv, colour.r, colour.g, colour.b,
                              colour.a, lx[k], ly[k], hw, hh, std::max(radius, 0.0f)});
  }
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + k);
  ++quads_;
}

void InterfacePass::AddImage(const InterfaceElement& e, const Image& image) {
  Colour c = image.colour * e.tint;
  c.a *= e.alpha;
  // No picture, one too large and one without room for now all end up as the image's plain colour.
  const PictureSlot* p = PictureFor(image.picture);
  Slot slot = white_;
  if (p != nullptr) {
    slot = p->slot;
  } else {
    // The middle of the white patch: filtering never reaches the patch's edge.
    slot = {white_.x + 1, white_.y + 1, 2, 2};
  }
  AddQuad(e, e.rect, slot, c, image.cornerRadius, nullptr);
}

// Breaks the text into lines, places the block in the padded box, then draws the shadow and the
// letters over it. Widths and pen positions are in screen pixels, because the glyphs are; they are
// divided by the scale to get back to canvas units.
void InterfacePass::AddText(const InterfaceElement& e, const Text& text) {
  if (fonts_ == nullptr || text.text.empty()) return;
  const float scale = e.view.scale;
  // Letters are made at the size they have on screen: 14 units at scale 1.5 are drawn from
  // 21-pixel glyphs.
  int pixel_size = static_cast<int>(std::lround(text.size * scale));
  if (pixel_size < 1 || pixel_size > 512) return;
  const FontMetrics* m = MetricsFor(text.style, pixel_size);
  if (m == nullptr) return;
  CanvasRect box{e.rect.left + text.padding, e.rect.bottom + text.padding,
                 e.rect.right - text.padding, e.rect.top - text.padding};
  if (box.width() <= 0 || box.height() <= 0) return;
  const float width_px = box.width() * scale;

  // Break into lines of characters, measured in pixels.
  std::u32string chars = Decode(text.text);
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  // A letter that found no room counts as zero wide here and is skipped when drawing, so both
  // passes agree.
  auto advance = [&](char32_t c) {
    const Glyph* g = GlyphFor(text.style, pixel_size, c);
    return g ? g->advance : 0.0f;
  };
  size_t start = 0;
  // The equals sign matters: a text that ends in a line break gets an empty last line, and an
  // empty line still takes its height.
  while (start <= chars.size()) {
    size_t end = chars.find(U'\n', start);
    if (end == std::u32string::npos) end = chars.size();
    size_t line_start = start;
    float width = 0;
    size_t last_space = std::u32string::npos;
    float width_at_space = 0;
    for (size_t i = start; i < end; ++i) {
      float a = advance(chars[i]);
      // Requiring a character on the line already keeps a box narrower than one letter from
      // looping without progress.
      if (text.wrap && width + a > width_px && i > line_start) {
        // Break at the last space if this line has one past its start. With 10-pixel characters
        // and 85 pixels of room, "one two three" breaks after 70 pixels, and "three" is measured
        // again from its first letter on the next line.
        if (last_space != std::u32string::npos && last_space > line_start) {
          lines.push_back({line_start, last_space, width_at_space});
          line_start = last_space + 1;
          i = line_start - 1;
          width = 0;
          last_space = std::u32string::npos;
          continue;
        }
        // A word longer than the line is split just before the letter that overflows, which then
        // opens the next line.
        lines.push_back({line_start, i, width});
        line_start = i;
        width = 0;
      }
      if (chars[i] == U' ') {
        last_space = i;
        // The width before the space, so that centred and right-aligned lines do not count the
        // space they broke at.
        width_at_space = width;
      }
      width += a;
    }
    lines.push_back({line_start, end, width});
    start = end + 1;
  }

  const float line_px = m->lineHeight;
  const float block_px = line_px * static_cast<float>(lines.size());
  const float height_px = box.height() * scale;
  // A block taller than its box makes this negative: centred text then spills over both ends,
  // bottom text over the top.
  float top_px = 0;  // pixels down from the box's top to the block's top
  if (text.rows == TextRows::kMiddle) top_px = (height_px - block_px) * 0.5f;
  if (text.rows == TextRows::kBottom) top_px = height_px - block_px;
  // The space a line takes over its letters is shared above and below, so a single line sits
  // in the middle of its row.
  const float ascent = m->ascender + (line_px - (m->ascender - m->descender)) * 0.5f;
  // Crisp letters: on a screen-aligned element the pen stands on whole pixels.
  const bool aligned = e.toCanvas.identity();

  auto draw = [&](Colour colour, Point2 offset_units) {
    if (colour.a <= 0) return;
    for (size_t n = 0; n < lines.size(); ++n) {
      const Line& line = lines[n];
      float x_px = 0;
      if (text.align == TextAlign::kCentre) x_px = (width_px - line.width) * 0.5f;
      if (text.align == TextAlign::kRight) x_px = width_px - line.width;
      float baseline_px = top_px + ascent + line_px * static_cast<float>(n);
      for (size_t i = line.begin; i < line.end; ++i) {
        const Glyph* g = GlyphFor(text.style, pixel_size, chars[i]);
        if (g == nullptr) continue;
        if (g->drawn) {
          float gx = x_px + static_cast<float>(g->left),
                gy = baseline_px - static_cast<float>(g->top);
          // Pixels run downwards and canvas units upwards, hence the minus for the top.
          float left = box.left + gx / scale + offset_units.x;
          float top = box.top - gy / scale + offset_units.y;
          if (aligned) {
            // Snap the letter's corner to the pixel grid.
            Point2 p = e.view.ToPixels({left, top});
            Point2 snapped = e.view.ToCanvas(std::round(p.x), std::round(p.y));
            left = snapped.x;
            top = snapped.y;
          }
          // The quad has exactly the glyph's pixel size, so an aligned letter shows one texel per
          // screen pixel.
          CanvasRect quad{left, top - static_cast<float>(g->slot.h) / scale,
                          left + static_cast<float>(g->slot.w) / scale, top};
          // Aligned letters are cut at the element's full rectangle, padding included; on other
          // elements they are drawn whole.
          AddQuad(e, quad, g->slot, colour, 0, aligned ? &e.rect : nullptr);
        }
        x_px += g->advance;
      }
    }
  };
  Colour shadow = text.shadow;
  // The shadow follows the tint's alpha but not its colour.
  shadow.a *= e.alpha * e.tint.a;
  draw(shadow, text.shadowOffset);
  Colour c = text.colour * e.tint;
  c.a *= e.alpha;
  // Counted after the shadow, so a label is recorded only when the letters themselves added quads.
  const int quads_before = quads_;
  draw(c, {0, 0});
  if (recordLabels && quads_ > quads_before) {
    // Starts inside out, so the first corner sets all four sides; the result encloses a turned
    // element as well.
    PixelRect on_screen{1e9f, 1e9f, -1e9f, -1e9f};
    for (Point2 corner : {e.rect.At({0, 0}), e.rect.At({1, 0}), e.rect.At({0, 1}), e.rect.At({1, 1})}) {
      const Point2 p = e.view.ToPixels(e.toCanvas.Apply(corner));
      on_screen = {std::min(on_screen.left, p.x), std::min(on_screen.top, p.y),
                   std::max(on_screen.right, p.x), std::max(on_screen.bottom, p.y)};
    }
    labels_.push_back({text.text, e.object->path(), on_screen});
  }
}

const InterfaceDrawList& InterfacePass::Build() {
  // Only here, before any quad is laid: a reset during the walk would leave earlier quads pointing
  // at slots that had been reused.
  if (overflowed_) ResetAtlas();
  list_.vertices.clear();
  list_.indices.clear();
  list_.atlas = &atlas_;
  quads_ = 0;
  labels_.clear();
  engine_.Get<Interface>().Walk([&](const InterfaceElement& e) {
    if (e.alpha <= 0) return;
    // The image goes first, so an element's text lies over its own picture.
    if (const Image* image = e.object->Get<Image>()) AddImage(e, *image);
    if (const Text* text = e.object->Get<Text>()) AddText(e, *text);
  });
  return list_;
}

void InterfacePass::Draw(RenderBackend& backend) {
  Build();
  draw_calls_ = list_.indices.empty() ? 0 : 1;
  // The backend is called even with an empty list.
  backend.DrawInterface(list_);
}

}  // namespace host
