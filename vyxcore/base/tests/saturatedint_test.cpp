/*
 * Runs SaturatedInt over a table of ordinary, out-of-range and non-finite values.
 */
#include "vyxcore/base/SaturatedInt.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SaturatedInt, TruncatesAndHoldsAtTheLimits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    const struct
    {
        // 2147483647.9 exceeds the upper limit by a fraction only, so it is clamped before the
        // cast, not truncated by it.
        double value;
        int expected;
    } cases[] = {{2.7, 2},      {-2.7, -2},      {0.0, 0},       {2147483647.9, maxInt}, {1e30, maxInt},
                 {inf, maxInt}, {-1e30, minInt}, {-inf, minInt}, {std::nan(""), 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, VyxCore::SaturatedInt(c.value)) << c.value;
    }
}
