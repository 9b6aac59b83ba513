/*
 * Checks that equal seeds give equal sequences and that both Range overloads keep their bounds,
 * the integer one with an exclusive upper end.
 */
#include "host/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  host::Random a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(-1.0f, 2.0f), b.Range(-1.0f, 2.0f));
}

TEST(Random, StaysInsideTheRange) {
  host::Random r;
  r.Seed(1);
  float lo = 10, hi = -10;
  for (int i = 0; i < 10000; ++i) {
    float f = r.Range(-1.0f, 2.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    int n = r.Range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
  }
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 2.0f);
  EXPECT_LT(lo, -0.99f);  // spread over the whole range
  EXPECT_GT(hi, 1.99f);
  // With equal bounds the bound itself comes back, although the half-open range is empty.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
