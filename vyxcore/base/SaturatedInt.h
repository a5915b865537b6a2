#pragma once

#include <cmath>
#include <limits>

namespace VyxCore
{

// A double as an int, truncated toward zero. Values beyond int's range hold at its limits and
// not-a-number gives 0: converting either directly is undefined.
inline int SaturatedInt(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    const double low = std::numeric_limits<int>::min();
    const double high = std::numeric_limits<int>::max();
    return static_cast<int>(value < low ? low : (value > high ? high : value));
}

} // namespace VyxCore
