// Writes what an X window shows, as the X server holds it, to a picture: the play-through tests
// judge the game by these pixels (FILE.ppm, binary RGB, for the tests to read), and a person by
// a PNG (any other name).
//   x_grab WINDOW_ID FILE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "host/image/png_encoder.h"
#include "host/image/rgb_image.h"

namespace {

// The shift that brings a channel of `mask` down to its lowest 8 bits.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask > 0xff) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_grab WINDOW_ID FILE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_grab: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    std::fprintf(stderr, "x_grab: no window %s\n", argv[1]);
    return 1;
  }
  XImage* shot = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                           ZPixmap);
  if (shot == nullptr) {
    std::fprintf(stderr, "x_grab: cannot read window %s\n", argv[1]);
    return 1;
  }
  host::RgbImage image(shot->width, shot->height);
  const int r = ShiftOf(shot->red_mask), g = ShiftOf(shot->green_mask), b = ShiftOf(shot->blue_mask);
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x) {
      const unsigned long p = XGetPixel(shot, x, y);
      image.Set(x, y, static_cast<std::uint8_t>((p & shot->red_mask) >> r),
                static_cast<std::uint8_t>((p & shot->green_mask) >> g),
                static_cast<std::uint8_t>((p & shot->blue_mask) >> b));
    }
  XDestroyImage(shot);
  XCloseDisplay(display);
  const std::string path = argv[2];
  if (path.size() > 4 && path.substr(path.size() - 4) == ".ppm") {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels().data()),
              static_cast<std::streamsize>(image.pixels().size()));
    if (!out) {
      std::fprintf(stderr, "x_grab: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  try {
    host::WritePng(argv[2], image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "x_grab: %s\n", e.what());
    return 1;
  }
  return 0;
}
