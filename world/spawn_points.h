#pragma once

#include <array>

#include "host/math.h"

// The start of each map area of the open world: where the map buttons put the car, where each
// mission starts and (the waterfront's) where a car comes back from the water. Angles are
// handed to the host as they stand, also above 360.
namespace world {

struct SpawnPoint {
  const char* map;
  host::Vec3 position;
  host::Vec3 angles;
};

inline constexpr SpawnPoint kWaterfront{
    "waterfront", {-623.0944f, -5.079912f, -742.126f}, {0, 447.165f, 0}};
inline constexpr SpawnPoint kMountain{"mountain", {395, -10, 200}, {1.474f, 321.9f, 2.273f}};
inline constexpr SpawnPoint kCity{"city", {-307, -4.779912f, -251}, {0, 361.861f, 0}};
inline constexpr SpawnPoint kAirport{"airport", {-1518, -15.84618f, -203}, {0, 273.688f, 0}};
inline constexpr SpawnPoint kRaceArena{
    "race arena", {848.9976f, 102.9505f, 890.6287f}, {0, 126.167f, 0}};

// In the order of the map areas: waterfront, mountain, city, airport, race arena.
inline constexpr std::array<SpawnPoint, 5> kSpawnPoints = {kWaterfront, kMountain, kCity, kAirport,
                                                           kRaceArena};

}  // namespace world
