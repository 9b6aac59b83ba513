#pragma once

#include <cstdint>
#include <stdexcept>

namespace host {

// A render failure a caller can act on (a bad target size, a read-back of nothing).
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ColourFormat {
  kRgb8,   // 8 bits a channel, no alpha
  kRgba8,  // 8 bits a channel with alpha
};

// An off-screen picture a camera draws into instead of the screen; read it back with
// Renderer::ReadBack. Share it as a std::shared_ptr: the backend frees its buffers when the
// last owner lets go.
class RenderTarget {
 public:
  // `width` x `height` pixels, 1 to 16384 each (e.g. 1280 x 720, 3840 x 2400). `anti_aliasing`
  // is the samples a pixel (1, 2, 4 or 8); 0 takes the current quality level's. Throws
  // RenderError for a size out of range.
  RenderTarget(int width, int height, ColourFormat format = ColourFormat::kRgba8, bool depth = true,
               int anti_aliasing = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  ColourFormat format() const { return format_; }
  // Whether it has a depth buffer (without one, later triangles always cover earlier ones).
  bool hasDepth() const { return depth_; }
  // Samples a pixel asked for; 0: the quality level's.
  int antiAliasing() const { return anti_aliasing_; }
  // Unique for the process, for backends that keep buffers per target.
  uint64_t id() const { return id_; }

  static constexpr int kMaxSize = 16384;

 private:
  int width_, height_;
  ColourFormat format_;
  bool depth_;
  int anti_aliasing_;
  uint64_t id_;
};

}  // namespace host
