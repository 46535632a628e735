/*
 * Checks arrotonda against std::nearbyint bit for bit, signs of zero and NaN included: first
 * hand-picked values around halves, 2^52, the smallest numbers and the infinities, then 100000
 * random magnitudes from a seeded generator, each also shifted to its floor plus one half; last,
 * arrotonda_a at the int32_t bound.
 */
#include "base/rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The same bits as the standard library's rounding in the default mode,
// signed zeros, NaN and the infinities included.
void expect_as_nearbyint(double q) {
  EXPECT_EQ(std::bit_cast<uint64_t>(arrotonda(q)),
            std::bit_cast<uint64_t>(std::nearbyint(q)))
      << std::hexfloat << q;
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAsTheStandardLibraryRounds) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double two_52 = 4503599627370496.0;
  for (double q : {0.0,
                   -0.0,
                   0.5,
                   -0.5,
                   1.5,
                   -1.5,
                   2.5,
                   -2.5,
                   0.49999999999999994,
                   -0.3,
                   1e-300,
                   -1e-300,
                   7.5e6,
                   341000.5,
                   two_52 - 0.5,
                   two_52,
                   two_52 + 1,
                   -two_52 + 0.5,
                   2 * two_52 + 2,
                   1e300,
                   inf,
                   -inf,
                   std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::denorm_min(),
                   std::nextafter(0.5, 0.0),
                   std::nextafter(2.5, 3.0)}) {
    expect_as_nearbyint(q);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-8, 56);
  for (int i = 0; i < 100000; ++i) {
    // Exponents from -8 to 56 cover both the branch that adds 2^52 and the one that returns q as
    // it is; the next draw's low bit picks the sign.
    const double q = std::exp2(exponent(random)) * (random() % 2 ? 1 : -1);
    expect_as_nearbyint(q);
    // An exact half below 2^52: q = 7.3 gives 7.5, which must round to the even 8.
    expect_as_nearbyint(std::floor(q) + 0.5);
  }
  EXPECT_EQ(arrotonda_a<int32_t>(2147483647.4), 2147483647);
  // A tie, rounded to the even 2147483648, one past the maximum, so nullopt.
  EXPECT_EQ(arrotonda_a<int32_t>(2147483647.5), std::nullopt);
  EXPECT_EQ(arrotonda_a<int32_t>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

}  // namespace
