#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// Every failure of the image service (bad sizes, a pixel buffer of the wrong length, a file
// that cannot be written) is thrown as an ImageError whose message names what is wrong.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A 24-bit RGB image: rows top to bottom, 3 bytes (R, G, B) a pixel, no row padding, so
// pixel (x, y) starts at byte 3 * (y * width + x). An empty image (0 x 0) is only a
// placeholder: every constructor that takes sizes wants both positive.
class RgbImage {
 public:
  static constexpr int kBytesPerPixel = 3;

  RgbImage() = default;
  // A black width x height image, in pixels (e.g. 3840 x 2400); throws ImageError unless both
  // are positive.
  RgbImage(int width, int height);
  // Takes `pixels` (3 * width * height bytes, rows top to bottom); throws ImageError if a
  // size is not positive or the buffer has another length.
  RgbImage(int width, int height, std::vector<std::uint8_t> pixels);

  // Width in pixels; 0 for an empty image.
  int width() const { return width_; }
  // Height in pixels; 0 for an empty image.
  int height() const { return height_; }
  // Bytes in one row: 3 * width.
  std::size_t stride() const { return static_cast<std::size_t>(width_) * kBytesPerPixel; }
  bool empty() const { return pixels_.empty(); }

  // All pixels, 3 * width * height bytes.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> pixels() { return pixels_; }
  // Row y (0 = top), stride() bytes; y must be in [0, height).
  const std::uint8_t* row(int y) const { return pixels_.data() + RowOffset(y); }
  std::uint8_t* row(int y) { return pixels_.data() + RowOffset(y); }

  // Sets pixel (x, y) to (r, g, b); x and y must be inside the image.
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * kBytesPerPixel;
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }

  // Hands the pixel buffer back (e.g. to recycle it for the next frame); leaves the image empty.
  std::vector<std::uint8_t> Release();

 private:
  std::size_t RowOffset(int y) const { return static_cast<std::size_t>(y) * stride(); }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace host
