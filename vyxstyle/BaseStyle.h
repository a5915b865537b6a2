#pragma once

#include <QProxyStyle>

// Base of the program's widget styles. Widgets ask it for layout sizes and for the kind of
// style in force without holding a style pointer: the first style object constructed answers,
// and while none lives a built-in table does, so widgets can be built before any style exists.
class BaseStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Fixed underlying type: Metric defines what a value outside the table gives.
    enum eMetricType : int
    {
        MetricIconButtonWidth = 0,
        MetricExtraWidth = 1,
        MetricElementWidth = 2,
        MetricElementHeight = 3,
        MetricElementSpacing = 4,
        MetricTallButtonHeight = 5,
        MetricLayoutSpacing = 6,
        MetricOuterMargin = 7,
        MetricFrameMarginLeft = 8,
        MetricFrameMarginRight = 9,
        MetricDialogButtonWidth = 10,
        MetricWideElementWidth = 11
    };

    ~BaseStyle() override;

    // The registered style's metric; the built-in table while none is registered; 0 for a
    // value outside 0 to 11.
    static int Metric(eMetricType metric);
    // Width of count standard elements side by side, gaps included.
    static int ElementsWidth(int count);
    // Whether the registered style paints through the application style sheet.
    static bool IsQtCssStyle();

    virtual bool VirtualIsQtCssStyle() const = 0;
    virtual int VirtualMetric(eMetricType metric) const = 0;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::unpolish;
    // Paints busy progress bars that leave no room for their chunks (see the source).
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Wraps Qt's "Windows" style; registers this object when no style is registered.
    BaseStyle();

    // A style's metric table: entries 0 to 9 from the table, the dialog-button and wide-element
    // widths as ElementsWidth of the given counts at the time of the call, 0 beyond.
    static int TableMetric(eMetricType metric, const int (&table)[10], int dialogElements, int wideElements);

private:
    static BaseStyle* mpGlobalBaseStyleInstance;
};
