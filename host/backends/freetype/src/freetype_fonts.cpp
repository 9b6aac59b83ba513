/*
 * Turns characters into coverage bitmaps with FreeType for the engine's interface.
 * UseFreeTypeFonts builds the rasteriser through MakeFreeTypeFonts, which opens the faces, and
 * hands it to the InterfacePass; on failure it logs one line instead. Metrics and Glyph both go
 * through Sized, which picks the face and sets its pixel size before anything is read from it. The
 * faces carry that size as state, so the two share a small record of the size last set.
 */
#include "host_freetype/freetype_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "host/render/interface_pass.h"

namespace host {
namespace {

class FreeTypeFonts : public FontRasterizer {
 public:
  // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
  // it.
  ~FreeTypeFonts() override {
    for (FT_Face face : faces_)
      if (face) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
  }

  bool Open(const FontFiles& files, std::string& error) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      error = "FreeType does not start";
      return false;
    }
    if (!Load(files.regular, faces_[0], error)) return false;
    std::string ignored;
    // Headings fall back to the regular face rather than vanish.
    if (!Load(files.bold, faces_[1], ignored)) faces_[1] = nullptr;
    return true;
  }

  bool Metrics(FontStyle style, int pixel_size, FontMetrics& out) override {
    FT_Face face = Sized(style, pixel_size);
    if (face == nullptr) return false;
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType gives these in 26.6 fixed point, 64 to the pixel: 960 becomes 15.0.
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = static_cast<float>(m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    return true;
  }

  bool Glyph(FontStyle style, int pixel_size, char32_t character, GlyphBitmap& out) override {
    FT_Face face = Sized(style, pixel_size);
    if (face == nullptr) return false;
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    // Index 0 is the font's missing-glyph box, refused so the caller learns there is no such
    // character; a space passes regardless.
    if (index == 0 && character != U' ') return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = static_cast<float>(g->advance.x) / 64.0f;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // Copied row by row, since the bitmap's pitch may be wider than its width and the slot is
    // overwritten by the next load.
    for (int y = 0; y < out.height; ++y)
      std::memcpy(out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width),
                  b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch,
                  static_cast<size_t>(out.width));
    return true;
  }

 private:
  bool Load(const std::filesystem::path& path, FT_Face& face, std::string& error) {
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
      face = nullptr;
      error = "no font at " + path.string();
      return false;
    }
    return true;
  }

  FT_Face Sized(FontStyle style, int pixel_size) {
    // Bold without a bold face uses slot 0, and so shares the regular face's recorded size.
    int i = style == FontStyle::kBold && faces_[1] ? 1 : 0;
    FT_Face face = faces_[i];
    if (face == nullptr || pixel_size < 1 || pixel_size > 512) return nullptr;
    if (sizes_[i] != pixel_size) {
      if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return nullptr;
      sizes_[i] = pixel_size;
    }
    return face;
  }

  FT_Library library_ = nullptr;
  FT_Face faces_[2] = {nullptr, nullptr};
  int sizes_[2] = {0, 0};
};

}  // namespace

std::unique_ptr<FontRasterizer> MakeFreeTypeFonts(const FontFiles& files, std::string& error) {
  auto fonts = std::make_unique<FreeTypeFonts>();
  if (!fonts->Open(files, error)) return nullptr;
  return fonts;
}

bool UseFreeTypeFonts(Engine& engine, const FontFiles& files) {
  std::string error;
  auto fonts = MakeFreeTypeFonts(files, error);
  if (!fonts) {
    std::string line = "interface: ";
    line += error;
    line += "; labels are not drawn";
    engine.log().Error(line);
    return false;
  }
  engine.Get<InterfacePass>().SetFonts(std::move(fonts));
  return true;
}

}  // namespace host
