#include "vyxstyle/BaseStyle.h"

#include <QEvent>
#include <QProgressBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStylePainter>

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

void BaseStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QProgressBar*>(widget) != nullptr)
    {
        widget->installEventFilter(this);
    }
}

void BaseStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QProgressBar*>(widget) != nullptr)
    {
        widget->removeEventFilter(this);
    }
    QProxyStyle::unpolish(widget);
}

// The style sheet style animates a busy bar by an offset modulo the width of its chunk area,
// which its margins and border can leave empty on a small bar: from the second paint on that
// divides by zero. Such a bar has nothing of its animation to show, so it is painted as an idle
// bar; any other bar paints itself.
bool BaseStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
    {
        return QProxyStyle::eventFilter(watched, event);
    }
    auto* bar = qobject_cast<QProgressBar*>(watched);
    if (bar == nullptr || bar->minimum() != 0 || bar->maximum() != 0)
    {
        return QProxyStyle::eventFilter(watched, event);
    }
    QStyleOptionProgressBar option;
    option.initFrom(bar);
    if (bar->orientation() == Qt::Horizontal)
    {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = 0;
    option.maximum = 0;
    option.progress = bar->value();
    option.textAlignment = bar->alignment();
    option.textVisible = bar->isTextVisible();
    option.text = bar->text();
    option.invertedAppearance = bar->invertedAppearance();
    option.bottomToTop = bar->textDirection() == QProgressBar::BottomToTop;
    if (!bar->style()->subElementRect(QStyle::SE_ProgressBarContents, &option, bar).isEmpty())
    {
        return QProxyStyle::eventFilter(watched, event);
    }
    option.maximum = 1;
    option.progress = 0;
    QStylePainter painter(bar);
    painter.drawControl(QStyle::CE_ProgressBar, option);
    return true;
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
