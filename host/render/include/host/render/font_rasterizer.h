#pragma once

#include <cstdint>
#include <vector>

#include "host/ui.h"

namespace host {

// The sizes of one font at one pixel size, in pixels.
struct FontMetrics {
  float ascender = 0;    // from the baseline up to the top of the tallest letters
  float descender = 0;   // from the baseline down (negative)
  float lineHeight = 0;  // from one baseline to the next
};

// One letter drawn at one pixel size: coverage bytes (0 to 255), rows top to bottom.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;       // pixels from the pen to the bitmap's left edge
  int top = 0;        // pixels from the baseline up to the bitmap's top row
  float advance = 0;  // pixels the pen moves on
  std::vector<std::uint8_t> coverage;
};

// Where the interface's letters come from: a font backend (FreeType) turns characters into
// bitmaps. The interface asks once for each letter, style and size and keeps the answer.
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // False when the style cannot be drawn at `pixel_size` (1 to 512).
  virtual bool Metrics(FontStyle style, int pixel_size, FontMetrics& out) = 0;
  // False for a character the font lacks; the interface then draws its replacement or nothing.
  virtual bool Glyph(FontStyle style, int pixel_size, char32_t character, GlyphBitmap& out) = 0;
};

}  // namespace host
