#pragma once

#include <array>
#include <string>

#include "content/world/world_map.h"
#include "host/engine.h"

namespace content {

// Gates of each map's countdown course, and of the race arena's count-up course.
inline constexpr std::array<int, 5> kCourseGates = {86, 26, 40, 23, 85};
inline constexpr int kCountUpCourseGates = 30;

// Names of the map areas as the map buttons and the mission screen show them.
inline constexpr std::array<const char*, 5> kMapNames = {"waterfront", "mountain", "city",
                                                         "airport", "race arena"};

// Builds the open world from the map's tables (world_map.h): the ground, water, buildings,
// ramps and props; the five player cars, of which the car switcher activates the one chosen in
// the garage; the chase camera; the driving, map and mission screens; the five missions with
// their courses laid along the roads; the spawn points and the traffic's root.
void BuildOpenWorld(host::Engine& engine);

}  // namespace content
