#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace VyxGui
{

// Zoomable, scrollable wall-clock ruler: a window of local time from a start time over one of
// nine spans from 15 minutes to 14 days, with labelled long ticks and short ticks between.
// The wheel zooms about the pointer, dragging and the arrow keys scroll, a double click returns
// to today at one day.
class TimeScale : public QWidget
{
    Q_OBJECT

public:
    // A long tick: where it falls, the time it stands for and what it says.
    struct Tick
    {
        int mX = 0;
        QDateTime mTime;
        // The first moment of a date, labelled with the date.
        bool mDateStart = false;
        QString mLabel;
        // Short ticks from the long tick's place up to the next long tick.
        QList<int> mMinorX;
    };

    explicit TimeScale(QWidget* parent = nullptr);

    void DefaultScale();
    void SetInterval(int index, int x);
    void ScopeUp(int x);
    void ScopeDown(int x);
    void ScopeLeft();
    void ScopeRight();
    void Pan(int dx);

    QDateTime GetStart() const { return mStart; }
    int GetSpan() const { return mSpan; }
    int GetMajorInterval() const { return mMajor; }
    int GetMinorInterval() const { return mMinor; }
    // The long ticks for the current start, span and width, as they are painted.
    QList<Tick> Ticks() const;

signals:
    void SignalScopeChanged(int span);
    void SignalStartChanged(QDateTime start);

public slots:
    void SlotSetDate(QDate date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MoveStart(qint64 seconds);

    QDateTime mStart;
    int mSpan;
    int mMajor;
    int mMinor;
    QList<int> mSpans;
    QList<int> mMajors;
    QList<int> mMinors;
    int mDragAnchor = 0;
    bool mDragging = false;
};

} // namespace VyxGui
