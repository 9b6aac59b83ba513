#pragma once

namespace host {

// A colour with alpha, each channel 0 to 1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace host
