#include "vyxstyle/BaseStyle.h"

#include <QStyleFactory>

BaseStyle* BaseStyle::mpGlobalBaseStyleInstance = nullptr;

namespace
{
// Answers while no style object is registered; equals the pixmap style's table.
const int kBuiltInMetrics[] = {21, 3, 45, 15, 3, 24, 10, 15, 3, 5, 93, 45};
const unsigned kMetricCount = sizeof(kBuiltInMetrics) / sizeof(kBuiltInMetrics[0]);
} // namespace

// The Linux default style is Fusion; the look is built on the classic Windows style.
BaseStyle::BaseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    if (mpGlobalBaseStyleInstance == nullptr)
    {
        mpGlobalBaseStyleInstance = this;
    }
}

BaseStyle::~BaseStyle()
{
    if (mpGlobalBaseStyleInstance == this)
    {
        mpGlobalBaseStyleInstance = nullptr;
    }
}

int BaseStyle::Metric(eMetricType metric)
{
    if (mpGlobalBaseStyleInstance != nullptr)
    {
        return mpGlobalBaseStyleInstance->VirtualMetric(metric);
    }
    const unsigned index = static_cast<unsigned>(metric);
    return index < kMetricCount ? kBuiltInMetrics[index] : 0;
}

int BaseStyle::ElementsWidth(int count)
{
    int width = 45;
    int spacing = 3;
    if (mpGlobalBaseStyleInstance != nullptr)
    {
        width = mpGlobalBaseStyleInstance->VirtualMetric(MetricElementWidth);
    }
    if (mpGlobalBaseStyleInstance != nullptr)
    {
        spacing = mpGlobalBaseStyleInstance->VirtualMetric(MetricElementSpacing);
    }
    return count * width + (count - 1) * spacing;
}

bool BaseStyle::IsQtCssStyle()
{
    return mpGlobalBaseStyleInstance != nullptr && mpGlobalBaseStyleInstance->VirtualIsQtCssStyle();
}

int BaseStyle::TableMetric(eMetricType metric, const int (&table)[10], int dialogElements, int wideElements)
{
    switch (metric)
    {
    case MetricDialogButtonWidth:
        return ElementsWidth(dialogElements);
    case MetricWideElementWidth:
        return ElementsWidth(wideElements);
    default:
        break;
    }
    const unsigned index = static_cast<unsigned>(metric);
    return index < 10 ? table[index] : 0;
}
