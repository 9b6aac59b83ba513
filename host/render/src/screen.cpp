/*
 * Keeps a wanted resolution apart from the current one: SetResolution records a request, ignoring
 * sizes out of range, and TakeRequest hands over the latest once.
 */
#include "host/render/screen.h"

#include "host/render/render_target.h"

namespace host {

void Screen::SetResolution(int width, int height, bool full_screen) {
  if (width < 1 || height < 1 || width > RenderTarget::kMaxSize || height > RenderTarget::kMaxSize)
    return;
  request_ = Request{width, height, full_screen};
}

void Screen::SetCurrent(int width, int height, bool full_screen) {
  current_.width = width;
  current_.height = height;
  full_screen_ = full_screen;
}

std::optional<Screen::Request> Screen::TakeRequest() {
  std::optional<Request> r = request_;
  request_.reset();
  return r;
}

}  // namespace host
