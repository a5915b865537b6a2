#pragma once

#include <QMetaType>

namespace VyxCore
{

// Work done of a total, as the progress bars show it: a plain aggregate, {done, total}. Values are
// kept as given; readers decide what a total of 0 or less means.
struct Progress
{
    double mDone = 0.0;
    double mTotal = 0.0;
};

} // namespace VyxCore

Q_DECLARE_METATYPE(VyxCore::Progress)
