#pragma once

#include <cstddef>
#include <cstdint>

namespace host::png {

// PNG filter types, as written in the first byte of each filtered row. Average is left out:
// on rendered frames it never beat the other four by enough to pay for trying it.
enum class Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kPaeth = 4 };

// Filters one row of 8-bit RGB (3 bytes a pixel): writes `n` bytes to `out`. `prev` is the
// row above, unfiltered; all zeros for the first row.
void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t n,
               std::uint8_t* out);

}  // namespace host::png
