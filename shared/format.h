#pragma once

#include <string>

namespace shared {

// Rounds to the nearest whole number; a half goes to the even neighbour (2.5 -> 2, 1.5 -> 2).
double RoundHalfEven(double value);
// Rounds to `decimals` places, halves to the even neighbour (0.125 -> 0.12).
double RoundHalfEven(double value, int decimals);
// `value` rounded (halves to even) and written as a whole number: "-3", "0", "20".
std::string WholeNumberText(double value);
// At most two decimals, no trailing zeros and no decimal point for a whole number:
// 1.5 -> "1.5", 2.25 -> "2.25", 3 -> "3". The value is expected to be rounded already.
std::string ShortDecimalText(double value);
// A float as a log line writes it: up to seven significant digits, no trailing zeros
// (87.165 -> "87.165", 147 -> "147", 0.1 -> "0.1").
std::string FloatText(float value);
// The coin label: three spaces, then the balance in decimal digits ("   1200").
std::string CoinLabel(int balance);

}  // namespace shared
