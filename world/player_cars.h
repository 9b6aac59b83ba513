#pragma once

#include <array>

// The names by which props know a player car, compared exactly, in the order the barrier
// tests them.
namespace world {

inline constexpr std::array<const char*, 4> kPropCarNames = {"SportsCar (2)", "Truck",
                                                             "SportsCar (3)", "SportsCar (5)"};

}  // namespace world
