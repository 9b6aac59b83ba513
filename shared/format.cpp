/*
 * Turns numbers into display and log text, with one helper deciding how halves round for the other
 * rounding functions.
 */
#include "shared/format.h"

#include <cmath>
#include <cstdio>

namespace shared {

double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  // Exactly half: -2.5 has the odd floor -3, so it goes up to -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double RoundHalfEven(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  return RoundHalfEven(value * scale) / scale;
}

std::string WholeNumberText(double value) {
  return std::to_string(static_cast<long long>(RoundHalfEven(value)));
}

std::string ShortDecimalText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  // "3.00" loses its zeros, then its point; text without a point, such as "inf", stays whole.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // -0.001 prints as "-0.00", which the trimming cuts to "-0".
  if (text == "-0") text = "0";
  return text;
}

std::string FloatText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

std::string CoinLabel(int balance) { return "   " + std::to_string(balance); }

}  // namespace shared
