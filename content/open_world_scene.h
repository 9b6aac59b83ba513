#pragma once

#include <array>
#include <string>

#include "host/engine.h"

namespace content {

// The five map areas of the open world, in the order of their missions' markers.
enum class MapArea { kWaterfront, kMountain, kCity, kAirport, kRaceArena };

// Names of the player cars' scene objects, in garage order.
inline constexpr std::array<const char*, 5> kPlayerCarNames = {
    "SportsCar (2)", "SportsCar (3)", "SportsCar (5)", "Truck", "SportsCar (6)"};

// Gates of each map's countdown course, and of the race arena's count-up course.
inline constexpr std::array<int, 5> kCourseGates = {86, 26, 40, 23, 85};
inline constexpr int kCountUpCourseGates = 30;

// Builds the open world: the driving and mission screens, the five map markers with their
// missions and courses, and the player cars, of which the one chosen in the garage is active.
void BuildOpenWorld(host::Engine& engine);

}  // namespace content
