#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/image/rgb_image.h"

namespace host::bench {

// Deterministic hash of a pixel position (splitmix64 finaliser), for texture noise.
inline std::uint32_t HashXy(int x, int y, std::uint32_t salt) {
  std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                     static_cast<std::uint32_t>(y)) +
                    salt * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

inline std::uint8_t ClampByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Bilinearly filtered lattice noise in [-1, 1] with texels `period` pixels apart.
inline float ValueNoise(int x, int y, int period) {
  const int cx = x / period, cy = y / period;
  const float fx = static_cast<float>(x % period) / static_cast<float>(period);
  const float fy = static_cast<float>(y % period) / static_cast<float>(period);
  auto texel = [](int tx, int ty) {
    return static_cast<float>(HashXy(tx, ty, 99) % 1024) / 511.5f - 1.0f;
  };
  const float top = texel(cx, cy) + fx * (texel(cx + 1, cy) - texel(cx, cy));
  const float bottom = texel(cx, cy + 1) + fx * (texel(cx + 1, cy + 1) - texel(cx, cy + 1));
  return top + fy * (bottom - top);
}

// A frame shaped like the game's output, so encoder numbers mean something: a sky gradient
// with a sun glow, a skyline of flat buildings with lit windows, a road with asphalt grain and
// grass with a magnified texture (both stronger towards the camera), lane dashes, and flat HUD
// panels.
inline RgbImage MakeRenderedFrame(int width, int height) {
  RgbImage image(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const int horizon = height * 45 / 100;
  const float sun_x = 0.7f * w, sun_y = 0.22f * h, sun_r = 0.03f * w, glow_r = 0.18f * w;

  for (int y = 0; y < horizon; ++y) {
    const float t = std::pow(static_cast<float>(y) / static_cast<float>(horizon), 1.5f);
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x) - sun_x, dy = static_cast<float>(y) - sun_y;
      const float d2 = dx * dx + dy * dy;
      if (d2 < sun_r * sun_r) {
        image.Set(x, y, 255, 250, 232);
        continue;
      }
      const float glow = 70.0f * std::exp(-d2 / (2.0f * glow_r * glow_r));
      image.Set(x, y, ClampByte(40 + 160 * t + glow), ClampByte(90 + 130 * t + 0.8f * glow),
                ClampByte(180 + 60 * t + 0.3f * glow));
    }
  }

  // Skyline: flat two-tone buildings with a grid of windows, some lit.
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int x0 = 0; x0 < width;) {
    const int bw = width / 40 + next(width / 12);
    const int top = horizon - height / 25 - next(height / 5);
    const std::uint8_t base = static_cast<std::uint8_t>(60 + next(90));
    const int lit_edge = x0 + bw * (30 + next(50)) / 100;
    for (int y = top; y < horizon; ++y) {
      for (int x = x0; x < std::min(x0 + bw, width); ++x) {
        const bool window = (x - x0) % 24 >= 6 && (x - x0) % 24 < 18 && (y - top) % 32 >= 8 &&
                            (y - top) % 32 < 24 && x - x0 > 8 && x0 + bw - x > 8;
        if (window) {
          const bool lit =
              HashXy((x - x0) / 24, (y - top) / 32, static_cast<std::uint32_t>(x0)) % 3 == 0;
          image.Set(x, y, lit ? 250 : 30, lit ? 220 : 40, lit ? 120 : 60);
        } else {
          const std::uint8_t v = x < lit_edge ? base : static_cast<std::uint8_t>(base * 2 / 3);
          image.Set(x, y, v, v, static_cast<std::uint8_t>(std::min(255, v + 15)));
        }
      }
    }
    x0 += bw;
  }

  // Ground: a road narrowing to the horizon, with asphalt grain and lane dashes, grass either side.
  for (int y = horizon; y < height; ++y) {
    const float s = static_cast<float>(y - horizon) / static_cast<float>(height - horizon);
    const float half_road = (0.02f + 0.58f * s) * w;
    const float depth = 1.0f / (s + 0.02f);
    const bool dash = static_cast<int>(depth * 2.0f) % 2 == 0;
    const int road_amp = 1 + static_cast<int>(6 * s);
    const int grass_amp = 2 + static_cast<int>(14 * s);
    for (int x = 0; x < width; ++x) {
      const float from_centre = std::fabs(static_cast<float>(x) - 0.5f * w);
      const std::uint32_t n = HashXy(x, y, 7);
      if (from_centre < half_road) {
        if (dash && from_centre < 0.006f * w * (0.2f + s)) {
          image.Set(x, y, 235, 235, 225);
          continue;
        }
        const float v =
            78 + 20 * s + static_cast<float>(static_cast<int>(n % (2 * road_amp + 1)) - road_amp);
        image.Set(x, y, ClampByte(v), ClampByte(v), ClampByte(v + 6));
      } else {
        // Magnified grass texture: texels four pixels apart, bilinearly filtered, plus grain.
        const float tone = ValueNoise(x, y, 4) * static_cast<float>(grass_amp) +
                           static_cast<float>(static_cast<int>(n % 5) - 2);
        const float shade = 0.6f + 0.4f * s;
        image.Set(x, y, ClampByte(55 * shade + tone * 0.6f), ClampByte(125 * shade + tone),
                  ClampByte(40 * shade + tone * 0.4f));
      }
    }
  }

  // HUD: a speedometer panel with bars and a minimap, flat colours.
  auto fill = [&image](int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y) {
      for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x) image.Set(x, y, r, g, b);
    }
  };
  fill(width / 40, height * 82 / 100, width * 30 / 100, height * 96 / 100, 20, 24, 30);
  for (int i = 0; i < 12; ++i) {
    const int bx = width / 40 + width / 80 + i * width / 48;
    fill(bx, height * 86 / 100, bx + width / 64, height * 92 / 100, i < 8 ? 80 : 230,
         i < 8 ? 220 : 60, 60);
  }
  fill(width * 82 / 100, height / 30, width * 97 / 100, height * 26 / 100, 30, 36, 44);
  return image;
}

}  // namespace host::bench
