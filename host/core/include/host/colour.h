#pragma once

namespace host {

// A linear colour, each channel 0 to 1; alpha 1 is opaque.
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr bool operator==(const Colour&) const = default;
  constexpr Colour operator*(float s) const { return {r * s, g * s, b * s, a}; }
  // Channel by channel (tints).
  constexpr Colour operator*(Colour o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  // From 0-255 channels, as colour pickers give them: Colour::Bytes(200, 30, 30).
  static constexpr Colour Bytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
  }
  static constexpr Colour Black() { return {0, 0, 0, 1}; }
  static constexpr Colour White() { return {1, 1, 1, 1}; }
};

// Blend from `a` (t = 0) to `b` (t = 1); t is not clamped.
constexpr Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace host
