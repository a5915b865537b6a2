#pragma once

#include <QWidget>

#include "vyxcore/runtime/Progress.h"

namespace VyxGui
{

// A self-painted progress bar: a dark framed background, a gradient bar as long as the done
// fraction, the percentage in the middle and a text at each end. Derived bars change texts and
// colours by overriding the three drawing steps and calling the explicit forms.
class ProgressBase : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBase(QWidget* parent = nullptr);
    // The progress is kept as given, not clamped.
    ProgressBase(const VyxCore::Progress& progress, QWidget* parent = nullptr);

public slots:
    // Kept as given, not clamped; repaints at once.
    void SetProgress(const VyxCore::Progress& rProgress);
    // The setters below keep done within 0 .. total and total at 0 or more; each repaints at once.
    void SetDone(double done);
    void SetDone(double done, double total);
    void SetTotal(double total);

public:
    // The middle text for a done fraction: the whole percentage, or "n/a" outside 0 to 1.
    static QString PercentageText(double fraction);

protected:
    // done / total, or -1 (no valid progress) when total is not above 0 or the quotient is not a
    // number.
    double DoneFraction() const;

    void paintEvent(QPaintEvent* event) override;

    virtual void DrawBackground(QPainter& painter) const;
    virtual void DrawProgressBar(QPainter& painter) const;
    virtual void DrawText(QPainter& painter) const;

    void DrawBackground(QPainter& painter, const QColor& first, const QColor& second) const;
    void DrawProgressBar(QPainter& painter, double fraction, const QColor& first, const QColor& second) const;
    // Invalid colours stand for the default white and, while disabled, grey.
    void DrawText(QPainter& painter, double fraction, const QString& leftText, const QString& rightText,
                  const QColor& textColor, const QColor& disabledTextColor) const;

    VyxCore::Progress mProgress;
};

} // namespace VyxGui
