#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/engine.h"
#include "host/render/font_rasterizer.h"

namespace host {

// Where the interface's fonts are: Debian's DejaVu fonts (fonts-dejavu-core).
struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// A FreeType rasteriser of the two fonts, or nullptr with `error` naming the file that could
// not be read. A bold face that is missing draws in the regular one.
std::unique_ptr<FontRasterizer> MakeFreeTypeFonts(const FontFiles& files, std::string& error);

// Gives the engine's interface these fonts. A font that cannot be read writes one error line
// and leaves labels undrawn; the game goes on. Returns whether the fonts are in place.
bool UseFreeTypeFonts(Engine& engine, const FontFiles& files = {});

}  // namespace host
