/*
 * Keeps each image's sizes and buffer length in step: sizes are checked before a buffer is
 * allocated or accepted, and Release clears both together.
 */
#include "host/image/rgb_image.h"

#include <utility>

namespace host {
namespace {

// Both sizes positive, or an ImageError that names the bad one. Returns the byte count.
std::size_t CheckedByteCount(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw ImageError("image size must be positive, got " + std::to_string(width) + " x " +
                     std::to_string(height));
  }
  // Widened before multiplying: 30000 x 30000 x 3 is 2.7 billion, past the range of a 32-bit int.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
         RgbImage::kBytesPerPixel;
}

}  // namespace

RgbImage::RgbImage(int width, int height)
    : width_(width), height_(height), pixels_(CheckedByteCount(width, height)) {}

RgbImage::RgbImage(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height) {
  const std::size_t expected = CheckedByteCount(width, height);
  if (pixels.size() != expected) {
    throw ImageError("pixel buffer for a " + std::to_string(width) + " x " +
                     std::to_string(height) + " RGB image must hold " + std::to_string(expected) +
                     " bytes, got " + std::to_string(pixels.size()));
  }
  pixels_ = std::move(pixels);
}

std::vector<std::uint8_t> RgbImage::Release() {
  width_ = 0;
  height_ = 0;
  // The exchange leaves an empty vector behind, so empty() agrees with the zeroed sizes.
  return std::exchange(pixels_, {});
}

}  // namespace host
