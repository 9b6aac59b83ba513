/*
 * Draws small pictures by asking a colour function for each pixel. The scene functions are pure
 * functions of x and y, so a picture comes out the same on each run; Paint samples them and packs
 * the result into RGBA bytes, top row first. The icons use the same path but have Paint turn black
 * into clear pixels. Nothing is cached here: each call paints its pictures again.
 */
#include "content/models/menu_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace content {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Rgb {
  float r, g, b;
};

// The clamp matters to callers: the near slope in Mountains passes up to about 1.25, which would
// otherwise overshoot the second colour.
Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Fills a picture from `shade`, which gets x and y in 0..1 (y = 0 at the top).
host::Picture Paint(const std::string& name, int w, int h,
                    const std::function<Rgb(float, float)>& shade, bool transparent_black = false) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples pixel centres, so x and y stay strictly between 0 and 1.
      Rgb c = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                    (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      std::uint8_t* p = pixels->data() + 4 * (static_cast<size_t>(y) * w + x);
      p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
      // Tests the colour before rounding, so a very dark pixel stays opaque and just pure black is
      // cleared.
      bool clear = transparent_black && c.r + c.g + c.b <= 0.0f;
      p[3] = clear ? 0 : 255;
    }
  return {name, w, h, pixels};
}

Rgb SunsetRoad(float x, float y) {
  const float horizon = 0.55f;
  if (y < horizon) {
    Rgb sky = Mix({0.98f, 0.55f, 0.25f}, {0.35f, 0.2f, 0.45f}, 1 - y / horizon);
    float sun = std::hypot(x - 0.5f, (y - 0.45f) * 1.8f);
    return sun < 0.08f ? Rgb{1.0f, 0.9f, 0.55f} : sky;
  }
  // The road narrows to a vanishing point at the horizon's centre.
  float depth = (y - horizon) / (1 - horizon);
  float half = 0.02f + 0.45f * depth;
  float from_centre = std::fabs(x - 0.5f);
  if (from_centre < half) {
    // The square root stretches the dashes towards the viewer: the last one spans depth 0.84 to
    // 0.92, while the first ends before 0.002.
    bool stripe = from_centre < 0.01f + 0.015f * depth &&
                  std::fmod(std::pow(depth, 0.5f) * 12.0f, 1.0f) < 0.5f;
    return stripe ? Rgb{0.95f, 0.9f, 0.7f}
                  : Mix({0.25f, 0.22f, 0.25f}, {0.15f, 0.14f, 0.16f}, depth);
  }
  return Mix({0.35f, 0.3f, 0.2f}, {0.2f, 0.35f, 0.15f}, depth);
}

Rgb Mountains(float x, float y) {
  float ridge = 0.45f - 0.25f * std::fabs(std::sin(x * 7.0f)) - 0.08f * std::sin(x * 23.0f);
  float near_ridge = 0.7f - 0.12f * std::fabs(std::sin(x * 4.0f + 1.0f));
  // The near slope is tested first so that it hides the far ridge; y grows downwards, so a smaller
  // ridge value is a higher peak.
  if (y > near_ridge) return Mix({0.15f, 0.35f, 0.2f}, {0.08f, 0.2f, 0.1f}, (y - near_ridge) * 3);
  if (y > ridge) {
    bool snow = y < ridge + 0.06f;
    return snow ? Rgb{0.95f, 0.96f, 1.0f} : Rgb{0.4f, 0.42f, 0.5f};
  }
  return Mix({0.55f, 0.75f, 0.95f}, {0.85f, 0.92f, 1.0f}, y / 0.45f);
}

Rgb CityNight(float x, float y) {
  int column = static_cast<int>(x * 24);
  float top = 0.35f + 0.3f * std::fabs(std::sin(static_cast<float>(column) * 2.3f));
  if (y > 0.9f) return {0.1f, 0.1f, 0.12f};
  if (y > top) {
    // Cells are 2 by 2 pixels and every third one each way can be a window. The sum lights three
    // in five: on row 40, cells 10, 13 and 16 are lit, 19 and 22 dark.
    int wx = static_cast<int>(x * 160), wy = static_cast<int>(y * 90);
    bool window = wx % 3 == 1 && wy % 3 == 1 && ((wx * 7 + wy * 13) % 5) < 3;
    return window ? Rgb{1.0f, 0.85f, 0.45f} : Rgb{0.12f, 0.13f, 0.2f};
  }
  bool star = (static_cast<int>(x * 997) * 31 + static_cast<int>(y * 613) * 17) % 211 == 0;
  return star ? Rgb{1, 1, 1} : Mix({0.02f, 0.03f, 0.1f}, {0.15f, 0.1f, 0.3f}, y / top);
}

Rgb RaceTrack(float x, float y) {
  float dx = (x - 0.5f) * 1.8f, dy = y - 0.5f;
  float r = std::hypot(dx, dy);
  if (r > 0.3f && r < 0.42f) {
    // Adding 3.2 keeps the angle positive, so truncation cannot make one double-width block around
    // zero.
    bool kerb =
        (r < 0.31f || r > 0.41f) && static_cast<int>((std::atan2(dy, dx) + 3.2f) * 20) % 2 == 0;
    if (kerb) return {0.9f, 0.1f, 0.1f};
    bool start_line = std::fabs(dx) < 0.01f && dy > 0;
    return start_line ? Rgb{1, 1, 1} : Rgb{0.22f, 0.22f, 0.24f};
  }
  bool stripe = static_cast<int>(y * 18) % 2 == 0;
  return stripe ? Rgb{0.3f, 0.6f, 0.25f} : Rgb{0.27f, 0.55f, 0.22f};
}

}  // namespace

std::vector<host::Picture> SlideshowPictures() {
  return {Paint("sunset road", kWidth, kHeight, SunsetRoad),
          Paint("mountains", kWidth, kHeight, Mountains),
          Paint("city at night", kWidth, kHeight, CityNight),
          Paint("race track", kWidth, kHeight, RaceTrack)};
}

host::Picture PlayIcon() {
  return Paint(
      "play icon", 32, 32,
      [](float x, float y) {
        // A triangle with its tip at x = 0.8; at its left edge, x = 0.3, it reaches 0.45 above and
        // below the middle.
        bool inside = x > 0.3f && x < 0.8f && std::fabs(y - 0.5f) < (0.8f - x) * 0.9f;
        return inside ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
      },
      true);
}

host::Picture PauseIcon() {
  return Paint(
      "pause icon", 32, 32,
      [](float x, float y) {
        bool bar = y > 0.2f && y < 0.8f && ((x > 0.25f && x < 0.42f) || (x > 0.58f && x < 0.75f));
        return bar ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
      },
      true);
}

}  // namespace content
