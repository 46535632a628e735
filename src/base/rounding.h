// Positions become cell indices through a real quotient rounded to the
// nearest whole number, an exact half going to the even neighbour.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Rounds half to even, as std::nearbyint does in the default rounding mode,
// without the maths library (which the one-shot program would otherwise
// load for this alone): below 2^52, adding 2^52 leaves no fraction, so the
// sum is rounded to a whole number, half to even, and taking 2^52 away
// again is exact. From 2^52 on every double is whole; NaN and the
// infinities come back as they are.
inline double arrotonda(double q) {
  constexpr double two_52 = 4503599627370496.0;
  const double a = std::fabs(q);
  if (!(a < two_52)) return q;
  return std::copysign((a + two_52) - two_52, q);
}

// Rounds half to even into a signed integer type; nullopt when the result
// does not fit (the reader turns that into a failure).
template <typename Int>
std::optional<Int> arrotonda_a(double q) {
  double r = arrotonda(q);
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max()))) {
    return std::nullopt;  // also catches NaN
  }
  return static_cast<Int>(r);
}
