/*
 * Translates between layer numbers and names through a table built at compile time, and combines
 * named layers into a bit mask.
 */
#include "host/layers.h"

#include <array>

namespace host {
namespace {

constexpr std::array<std::string_view, kLayerCount> kNames = [] {
  std::array<std::string_view, kLayerCount> names{};
  names[kDefaultLayer] = "Default";
  names[kCarLayer] = "Car";
  return names;
}();

}  // namespace

std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < kLayerCount ? kNames[layer] : std::string_view{};
}

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty names, so an empty query would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

uint32_t GetLayerMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

}  // namespace host
