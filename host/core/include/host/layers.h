#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace host {

// Physics layers: every scene object sits on one of 32 (SceneObject::layer()). Casts take a
// mask of layers to look at; PhysicsWorld can stop two layers from touching each other.
inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
// The player's and the traffic's cars. A spawn-point cast looks past them.
inline constexpr int kCarLayer = 8;

// Bit masks of layers.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

// The named layers: "Default" (0) and "Car" (8). Unnamed layers can still be used by number.
// The name of `layer`, or "" for an unnamed one.
std::string_view LayerToName(int layer);
// The layer called `name` (exact), or -1.
int NameToLayer(std::string_view name);
// The mask of the named layers; unknown names add nothing.
uint32_t GetLayerMask(std::initializer_list<std::string_view> names);

}  // namespace host
