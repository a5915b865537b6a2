/*
 * These tests drive a TimeScale widget with wheel, mouse and key events and with direct calls,
 * then check its span, its start time, its signals and its ticks. The fixture shows one summer day
 * on 1000 pixels, so a pixel stands for 86.4 seconds, and most expected numbers follow from that
 * ratio. The two zone tests build their own widget after switching TZ, because the length and the
 * first hour of a day depend on the local time zone.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "vyxgui/media/TimeScale.h"

using VyxGui::TimeScale;

namespace
{

const QDate kSummerDay(2023, 6, 1);

// Local time follows TZ while it lives.
class ScopedTimeZone
{
public:
    // The initialiser reads the old value before the body overwrites TZ.
    explicit ScopedTimeZone(const char* zone) : mOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library caches the zone, so tzset has to follow each change of TZ.
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", mOld);
        tzset();
    }

private:
    QByteArray mOld;
};

class TimeScaleTest : public testing::Test
{
protected:
    // The wait lets the window appear before events are sent to it. Setting the date fixes the
    // start at midnight of that day, which the tests take as At(0).
    TimeScaleTest()
    {
        mScale.resize(1000, 20);
        mScale.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mScale));
        mScale.SlotSetDate(kSummerDay);
    }

    void Wheel(QPoint angle, int x = 500)
    {
        QWheelEvent event(QPointF(x, 5), mScale.mapToGlobal(QPointF(x, 5)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Events start out accepted, so the flag is cleared first; otherwise the check below would
        // pass without the widget accepting anything. The check also covers a wheel event whose
        // angle is zero.
        event.setAccepted(false);
        QApplication::sendEvent(&mScale, &event);
        EXPECT_TRUE(event.isAccepted());
    }

    QDateTime At(int hours, int minutes = 0) const { return QDateTime(kSummerDay, QTime(hours, minutes)); }

    TimeScale mScale;
};

TEST_F(TimeScaleTest, WheelZoomsAboutThePointer)
{
    ASSERT_EQ(86400, mScale.GetSpan());
    ASSERT_EQ(At(0), mScale.GetStart());
    QStringList order;
    QObject::connect(&mScale, &TimeScale::SignalScopeChanged, [&order](int) { order << "scope"; });
    QObject::connect(&mScale, &TimeScale::SignalStartChanged,
                     [&order](const QDateTime&) { order << "start"; });
    // Pixel 500 of 1000 stands for noon and has to stay there. Halving the span to 12 hours leaves
    // 6 of them left of the pointer, so the start becomes 06:00. The span signal comes before the
    // start signal, so a receiver of the first may still hold the old start.
    Wheel(QPoint(0, 120));
    EXPECT_EQ(43200, mScale.GetSpan());
    EXPECT_EQ(3600, mScale.GetMajorInterval());
    EXPECT_EQ(600, mScale.GetMinorInterval());
    EXPECT_EQ(At(6), mScale.GetStart());
    EXPECT_EQ(QStringList({"scope", "start"}), order);

    // Towards the user zooms out again; a sideways swipe counts by its own axis.
    Wheel(QPoint(0, -120));
    EXPECT_EQ(86400, mScale.GetSpan());
    EXPECT_EQ(At(0), mScale.GetStart());
    // The larger component decides: 120 sideways outweighs 10 upwards and zooms in by one step.
    Wheel(QPoint(120, 10));
    EXPECT_EQ(43200, mScale.GetSpan());
    order.clear();
    Wheel(QPoint(0, 0));
    EXPECT_EQ(43200, mScale.GetSpan());
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(TimeScaleTest, NothingBeyondTheEndSpans)
{
    QSignalSpy scope(&mScale, &TimeScale::SignalScopeChanged);
    QSignalSpy start(&mScale, &TimeScale::SignalStartChanged);
    // Index 8 is the longest span, 14 days or 1209600 seconds, and index 0 the shortest, 900
    // seconds.
    mScale.SetInterval(8, 0);
    EXPECT_EQ(1209600, mScale.GetSpan());
    scope.clear();
    start.clear();
    Wheel(QPoint(0, -120));
    mScale.SetInterval(0, 0);
    EXPECT_EQ(900, mScale.GetSpan());
    // Emptying the spies drops the signals of the jump to 900 seconds. What they hold at the end
    // comes from the three calls below, which must be silent: a zoom in at the shortest span and
    // the indices 9 and -1 outside the range.
    scope.clear();
    start.clear();
    Wheel(QPoint(0, 120));
    mScale.SetInterval(9, 0);
    mScale.SetInterval(-1, 0);
    EXPECT_EQ(900, mScale.GetSpan());
    EXPECT_TRUE(scope.isEmpty());
    EXPECT_TRUE(start.isEmpty());
}

TEST_F(TimeScaleTest, DragScrollsOnlyPastTheThreshold)
{
    QTest::mousePress(&mScale, Qt::LeftButton, Qt::NoModifier, QPoint(500, 5));
    // The event names no changed button but lists the left one as held, as a move during a real
    // drag does.
    QMouseEvent small(QEvent::MouseMove, QPointF(505, 5), mScale.mapToGlobal(QPointF(505, 5)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&mScale, &small);
    EXPECT_EQ(At(0), mScale.GetStart());
    // The distance counts from the press at 500, not from the ignored move to 505: 100 pixels
    // times 86.4 seconds is 8640. Dragging to the right brings earlier time into view, so the
    // start moves back.
    QMouseEvent far(QEvent::MouseMove, QPointF(600, 5), mScale.mapToGlobal(QPointF(600, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&mScale, &far);
    EXPECT_EQ(At(0).addSecs(-8640), mScale.GetStart());
    // The anchor followed the pointer: 4 more pixels do nothing.
    QMouseEvent near(QEvent::MouseMove, QPointF(604, 5), mScale.mapToGlobal(QPointF(604, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&mScale, &near);
    EXPECT_EQ(At(0).addSecs(-8640), mScale.GetStart());
    QTest::mouseRelease(&mScale, Qt::LeftButton, Qt::NoModifier, QPoint(604, 5));
    // This move still claims a held left button, yet the release has ended the drag, so the start
    // stays.
    QApplication::sendEvent(&mScale, &far);
    EXPECT_EQ(At(0).addSecs(-8640), mScale.GetStart());

    // An arrow key steps by 7200 seconds, the distance of two ticks at this span, with Shift or
    // without it.
    QTest::keyClick(&mScale, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(At(0).addSecs(-8640 + 7200), mScale.GetStart());
    QTest::keyClick(&mScale, Qt::Key_Left);
    EXPECT_EQ(At(0).addSecs(-8640), mScale.GetStart());
}

TEST_F(TimeScaleTest, SetDateAndDoubleClickReset)
{
    mScale.SetInterval(2, 0);
    // Setting the day already shown keeps the zoom of 10800 seconds; a different day brings back
    // the full day's span.
    mScale.SlotSetDate(kSummerDay);
    EXPECT_EQ(10800, mScale.GetSpan());
    mScale.SlotSetDate(kSummerDay.addDays(3));
    EXPECT_EQ(86400, mScale.GetSpan());
    EXPECT_EQ(kSummerDay.addDays(3).startOfDay(), mScale.GetStart());
    QTest::mouseDClick(&mScale, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(QDate::currentDate().startOfDay(), mScale.GetStart());
}

TEST_F(TimeScaleTest, TicksEveryTwoHoursWithTheDateAtMidnight)
{
    QList<TimeScale::Tick> ticks = mScale.Ticks();
    ASSERT_EQ(12, ticks.size());
    EXPECT_EQ(0, ticks.at(0).mX);
    EXPECT_TRUE(ticks.at(0).mDateStart);
    EXPECT_EQ("Jun.01", ticks.at(0).mLabel);
    // Two hours are 7200 * 1000 / 86400 = 83.3 pixels, cut to 83.
    EXPECT_EQ(83, ticks.at(1).mX);
    EXPECT_EQ("02:00:00", ticks.at(1).mLabel);
    // The first minor mark is the tick's own position. Eight marks split two hours into steps of
    // 15 minutes, about 10.4 pixels each.
    EXPECT_EQ(8, ticks.at(1).mMinorX.size());
    EXPECT_EQ(83, ticks.at(1).mMinorX.at(0));
    EXPECT_EQ(83 + 10, ticks.at(1).mMinorX.at(1));
    EXPECT_EQ("22:00:00", ticks.at(11).mLabel);

    mScale.resize(800, 20);
    ticks = mScale.Ticks();
    EXPECT_EQ("02:00:00", ticks.at(1).mLabel);
    // At 800 pixels a tick has 66.7 pixels and its label keeps the seconds; one pixel less in
    // width drops them.
    mScale.resize(799, 20);
    EXPECT_EQ("02:00", mScale.Ticks().at(1).mLabel);

    // A start within the day keeps the ticks on the day's grid; one may lie left of the widget.
    mScale.resize(1000, 20);
    mScale.SetInterval(5, 0);
    // 50 pixels are 4320 seconds, so the start moves to 01:12 and midnight lies 50 pixels left of
    // the widget.
    mScale.Pan(50);
    ASSERT_EQ(At(1, 12), mScale.GetStart());
    ticks = mScale.Ticks();
    EXPECT_EQ(At(0), ticks.at(0).mTime);
    EXPECT_EQ(-50, ticks.at(0).mX);
    EXPECT_EQ(At(2), ticks.at(1).mTime);
    // Back into the day before: its last tick, then the date at midnight.
    mScale.Pan(-100);
    // The start is now 22:48 of the day before. The 22:00 tick lies 48 minutes, or 33.3 pixels, to
    // its left, and midnight 72 minutes, or 50 pixels, to its right.
    ticks = mScale.Ticks();
    EXPECT_EQ(QDateTime(kSummerDay.addDays(-1), QTime(22, 0)), ticks.at(0).mTime);
    EXPECT_EQ(-33, ticks.at(0).mX);
    EXPECT_EQ(At(0), ticks.at(1).mTime);
    EXPECT_EQ(50, ticks.at(1).mX);
    EXPECT_EQ("Jun.01", ticks.at(1).mLabel);
}

TEST(TimeScaleZones, SkippedMidnightStartsTheDayAtItsFirstHour)
{
    ScopedTimeZone havana("America/Havana");
    const QDate date(2023, 3, 12);
    // The precondition that makes the case: local midnight does not exist that day.
    ASSERT_FALSE(QDateTime(date, QTime(0, 0)).isValid());
    TimeScale scale;
    scale.resize(1000, 20);
    scale.SlotSetDate(date);
    ASSERT_TRUE(scale.GetStart().isValid());
    // The clocks go from 00:00 straight to 01:00, so the day starts at 01:00. Its first tick still
    // carries the date and not an hour.
    EXPECT_EQ(QTime(1, 0), scale.GetStart().time());
    EXPECT_EQ(date, scale.GetStart().date());
    const QList<TimeScale::Tick> ticks = scale.Ticks();
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_TRUE(ticks.at(0).mDateStart);
    EXPECT_EQ("Mar.12", ticks.at(0).mLabel);
    EXPECT_EQ(0, ticks.at(0).mX);
}

TEST(TimeScaleZones, ShortDayMovesTheLastTickToMidnight)
{
    ScopedTimeZone berlin("Europe/Berlin");
    const QDate date(2023, 3, 26);
    TimeScale scale;
    scale.resize(1000, 20);
    scale.SlotSetDate(date);
    const QList<TimeScale::Tick> ticks = scale.Ticks();
    ASSERT_EQ(12, ticks.size());
    // Clocks jump from 02:00 to 03:00, so two elapsed hours after midnight read 03:00. Ticks
    // follow elapsed time, not the clock's even hours.
    EXPECT_EQ("03:00:00", ticks.at(1).mLabel);
    EXPECT_EQ("21:00:00", ticks.at(10).mLabel);
    // A step of 22 elapsed hours would land on 23:00. The tick stands at the next midnight
    // instead, after 23 hours or 82800 seconds, at pixel 958 of a span that still covers 24 hours.
    const TimeScale::Tick& last = ticks.at(11);
    EXPECT_TRUE(last.mDateStart);
    EXPECT_EQ("Mar.27", last.mLabel);
    EXPECT_EQ(QDate(2023, 3, 27).startOfDay(), last.mTime);
    EXPECT_EQ(int(1000.0 * 82800 / 86400), last.mX);
}

} // namespace
