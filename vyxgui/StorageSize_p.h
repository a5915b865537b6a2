#pragma once

#include <QtGlobal>

namespace VyxGui
{
namespace Detail
{

// A size in bytes held as a double, as a count: not a number and negative sizes give 0, sizes
// beyond the largest count give the largest count.
quint64 ToByteCount(double bytes);

// used + free, held at the ends of the 64-bit range instead of overflowing.
qint64 SaturatedSum(qint64 first, qint64 second);

} // namespace Detail
} // namespace VyxGui
