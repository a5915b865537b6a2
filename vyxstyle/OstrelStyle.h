#pragma once

#include "vyxstyle/BaseStyle.h"

// The style that the program installs. Almost all of the look comes from the embedded style
// sheet, which construction makes the application's sheet; the style adds a black shadow
// colour, engraved item texts, plain disabled texts, a soft drop indicator and the metric table.
class OstrelStyle : public BaseStyle
{
    Q_OBJECT
public:
    // Needs the application object: sets its style sheet and its palette's shadow colour.
    OstrelStyle();
    ~OstrelStyle() override;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    bool VirtualIsQtCssStyle() const override;
    int VirtualMetric(eMetricType metric) const override;
};
