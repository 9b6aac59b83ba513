/*
 * Records what a render target is made of, throwing if either side is out of range.
 */
#include "host/render/render_target.h"

#include <atomic>
#include <string>

namespace host {

RenderTarget::RenderTarget(int width, int height, ColourFormat format, bool depth,
                           int anti_aliasing)
    : width_(width),
      height_(height),
      format_(format),
      depth_(depth),
      anti_aliasing_(anti_aliasing) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
    throw RenderError("a render target of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels cannot be made; each side must be 1 to " +
                      std::to_string(kMaxSize));
  static std::atomic<uint64_t> next{1};
  // Ids start at 1 and the atomic counter keeps them distinct across threads; a refused size uses
  // none up.
  id_ = next++;
}

}  // namespace host
