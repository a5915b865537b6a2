#pragma once

#include "vyxstyle/BaseStyle.h"

namespace VyxGuiTest
{

// Answers the installed style-sheet style's metric table while it lives.
class InstalledMetricsStyle : public BaseStyle
{
public:
    bool VirtualIsQtCssStyle() const override { return true; }
    int VirtualMetric(eMetricType metric) const override
    {
        static const int kTable[] = {20, 2, 40, 22, 4, 32, 6, 8, 8, 8, 128, 84};
        const unsigned index = static_cast<unsigned>(metric);
        return index < sizeof(kTable) / sizeof(kTable[0]) ? kTable[index] : 0;
    }
};

} // namespace VyxGuiTest
