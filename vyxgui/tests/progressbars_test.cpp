/*
 * Checks the progress bars by what they paint: ProgressBase with its percentage, bar length,
 * clamping and texts, and StorageProgressBar, which adds used and free sizes and a warning level.
 * Texts and pens are captured with PaintRecorder, while bar lengths and colours are read from the
 * pixels of a grabbed image. The fixture keeps a style object alive throughout, because the
 * gradient and the metrics come from it. Much of the input is extreme on purpose: NaN, infinity,
 * negative values and the ends of the 64-bit range. The helpers that turn doubles and sums into
 * byte counts are checked directly at the end.
 */
#include <cmath>
#include <limits>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxcore/runtime/TextUtilities.h"
#include "vyxgui/ProgressBase.h"
#include "vyxgui/StorageProgressBar.h"
#include "vyxgui/StorageSize_p.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/PaintRecorder.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::Progress;
using VyxGui::ProgressBase;
using VyxGui::StorageProgressBar;
using VyxGuiTest::PaintRecorder;

namespace
{

const int W = 200;
const int H = 40;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const qint64 kMax64 = std::numeric_limits<qint64>::max();

// Reads the progress and counts paintings; with texts, draws its own end texts the way a derived
// bar does.
class TestBar : public ProgressBase
{
public:
    using ProgressBase::ProgressBase;
    double Done() const { return mProgress.mDone; }
    double Total() const { return mProgress.mTotal; }

    int mPaintings = 0;
    QString mLeft;
    QString mRight;
    QColor mTextColor;

protected:
    void DrawText(QPainter& painter) const override
    {
        // The override must be const, so the counter is reached through a cast. Any painting
        // counts, including those made by Grab and PaintRecorder.
        ++const_cast<TestBar*>(this)->mPaintings;
        // Without a positive total there is nothing to divide by, and -1 stands for no valid
        // progress. NaN compares false and ends here too.
        const double fraction = mProgress.mTotal > 0 ? mProgress.mDone / mProgress.mTotal : -1;
        ProgressBase::DrawText(painter, fraction, mLeft, mRight, mTextColor, QColor());
    }
};

bool Near(QRgb actual, const QColor& expected)
{
    // One step of tolerance per channel allows for rounding in the gradient.
    return qAbs(qRed(actual) - expected.red()) <= 1 && qAbs(qGreen(actual) - expected.green()) <= 1 &&
           qAbs(qBlue(actual) - expected.blue()) <= 1;
}

QImage Grab(QWidget& widget)
{
    // Grabbing paints the widget without showing it. The fixed format makes the pixel values
    // comparable.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The columns of the top inner row painted in the bar's top colour.
QList<int> BarColumns(QWidget& widget, const QColor& top)
{
    // Row 0 belongs to the frame, so the bar is looked up in row 1.
    const QImage image = Grab(widget);
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
    {
        if (Near(image.pixel(x, 1), top))
        {
            columns << x;
        }
    }
    return columns;
}

QList<int> Range(int first, int last)
{
    // Range(1, 0) is empty, which is what the cases without a bar expect.
    QList<int> values;
    for (int i = first; i <= last; ++i)
    {
        values << i;
    }
    return values;
}

// A bar's top row as the style's gradient paints the first colour: it takes the hue in whole
// degrees, so 0,146,222 comes out as 0,148,222 and 232,116,4 as 232,114,4.
QColor GradientTop(const QColor& color)
{
    return QColor::fromHsv(color.hsvHue(), color.hsvSaturation(), color.value());
}

const QColor kBlue = GradientTop(QColor(0, 146, 222));
const QColor kOrange = GradientTop(QColor(232, 116, 4));
// The hue of 237,21,0 is about 5.3 degrees. Cut to 5, it brings the green back as 237 * 5 / 60,
// about 20.
const QColor kRed = GradientTop(QColor(237, 21, 0));

class ProgressTest : public testing::Test
{
protected:
    // Outlives the bars, which are local to the test bodies.
    VyxGuiTest::InstalledMetricsStyle mStyle;
};

struct FractionCase
{
    const char* name;
    Progress progress;
    QString percentage;
    // Also the last painted column, because column 0 is frame.
    int barWidth; // columns from 1
};

class ProgressFraction : public ProgressTest, public testing::WithParamInterface<FractionCase>
{
};

TEST_P(ProgressFraction, PercentageAndBarLength)
{
    const FractionCase& c = GetParam();
    ProgressBase bar(c.progress);
    bar.resize(W, H);
    // The percentage is the first text drawn.
    EXPECT_EQ(PaintRecorder::TextsOf(bar).at(0).text, c.percentage);
    EXPECT_EQ(BarColumns(bar, kBlue), Range(1, c.barWidth));
}

// With W = 200 the inner width is 198. A quarter gives 49.5 + 0.5 = 50 columns, and two thirds
// give 132. Dividing 1e300 by 1e-300 overflows to infinity and paints like any value above the
// total, whereas infinity over infinity is NaN and paints no bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressFraction,
    testing::Values(FractionCase{"Quarter", {50, 200}, QStringLiteral("25%"), int((W - 2) * 0.25 + 0.5)},
                    FractionCase{"NoTotal", {0, 0}, QStringLiteral("n/a"), 0},
                    FractionCase{"Truncated", {2, 3}, QStringLiteral("66%"), int((W - 2) * 2.0 / 3 + 0.5)},
                    FractionCase{"Whole", {200, 200}, QStringLiteral("100%"), W - 2},
                    // Done beyond total: the bar runs to the widget's edge.
                    FractionCase{"Overlong", {300, 200}, QStringLiteral("n/a"), W - 1},
                    FractionCase{"NegativeTotal", {5, -10}, QStringLiteral("n/a"), 0},
                    FractionCase{"NegativeDone", {-50, 200}, QStringLiteral("n/a"), 0},
                    // Values that are not numbers or endless paint as no valid progress, or clipped.
                    FractionCase{"DoneNotANumber", {kNaN, 200}, QStringLiteral("n/a"), 0},
                    FractionCase{"TotalNotANumber", {50, kNaN}, QStringLiteral("n/a"), 0},
                    FractionCase{"EndlessDone", {HUGE_VAL, 200}, QStringLiteral("n/a"), W - 1},
                    FractionCase{"HugeDone", {1e300, 1e-300}, QStringLiteral("n/a"), W - 1},
                    FractionCase{"EndlessBoth", {HUGE_VAL, HUGE_VAL}, QStringLiteral("n/a"), 0}),
    [](const testing::TestParamInfo<FractionCase>& info) { return std::string(info.param.name); });

// The percentage is the whole part of done / total x 100 as exact arithmetic gives it: whole
// percentages (29 of 100, 57 of 100) show as such, everything short of the next one truncates.
TEST(ProgressPercentage, WholePartOfExactQuotient)
{
    for (int total = 1; total <= 400; ++total)
    {
        for (int done = 0; done <= total; ++done)
        {
            // Integer division gives the exact whole part, so the function is held against
            // arithmetic free of rounding.
            const QString expected = QStringLiteral("%1%").arg(done * 100 / total);
            ASSERT_EQ(ProgressBase::PercentageText(double(done) / total), expected)
                << done << " of " << total;
        }
    }
    // In doubles, 0.29 * 100 is 28.999999999999996, so cutting off the plain product would show
    // 28%. The next double below 0.29 must still give 28%, which rules out simply adding a
    // tolerance.
    const struct
    {
        double fraction;
        const char* text;
    } cases[] = {
        {0.29, "29%"},
        {0.57, "57%"},
        {0.58, "58%"},
        {0.999, "99%"},
        {0.9999999, "99%"},
        {0.0099999, "0%"},
        {1e-300, "0%"},
        {std::nextafter(0.29, 0.0), "28%"},
        {std::nextafter(1.0, 0.0), "99%"},
        {1.0, "100%"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ProgressBase::PercentageText(c.fraction), QString::fromLatin1(c.text)) << c.fraction;
    }
}

TEST_F(ProgressTest, BackgroundIsFramedAndShaded)
{
    ProgressBase bar;
    bar.resize(W, H);
    const QImage image = Grab(bar);
    const QColor outline(68, 76, 91);
    for (const QPoint& p : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1),
                            QPoint(W / 2, 0), QPoint(W / 2, H - 1), QPoint(0, H / 2), QPoint(W - 1, H / 2)})
    {
        // The frame has one flat colour and is compared exactly. The inside runs from 42 at the
        // top to 76 at the bottom and gets the tolerance of Near.
        EXPECT_EQ(QColor(image.pixel(p)), outline) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(Near(image.pixel(1, 1), QColor(42, 42, 42)));
    EXPECT_TRUE(Near(image.pixel(W - 2, 1), QColor(42, 42, 42)));
    EXPECT_TRUE(Near(image.pixel(1, H - 2), QColor(76, 76, 76)));
}

TEST_F(ProgressTest, SettersClampAndRepaintAtOnce)
{
    TestBar bar(Progress{0, 200});
    bar.resize(W, H);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // The window system may have painted any number of times so far, so only the difference
    // counts.
    const int before = bar.mPaintings;

    // Done was 0 already, so this also shows that a call which changes nothing in the end still
    // repaints.
    bar.SetDone(-5);
    EXPECT_EQ(bar.Done(), 0);
    EXPECT_EQ(bar.mPaintings, before + 1) << "repainted before the slot returned";
    bar.SetDone(300);
    EXPECT_EQ(bar.Done(), 200);
    EXPECT_EQ(PaintRecorder::TextsOf(bar).at(0).text, QStringLiteral("100%"));
    EXPECT_EQ(BarColumns(bar, kBlue), Range(1, W - 2));

    bar.SetDone(150);
    // A lower total pulls done down with it, from 150 to 100. A negative total becomes 0 and takes
    // done to 0 as well.
    bar.SetTotal(100);
    EXPECT_EQ(bar.Done(), 100);
    EXPECT_EQ(bar.Total(), 100);
    bar.SetTotal(-1);
    EXPECT_EQ(bar.Done(), 0);
    EXPECT_EQ(bar.Total(), 0);

    // With two arguments the second is the new total, and done is limited by it: 70 of 50 becomes
    // 50.
    bar.SetDone(70, 50);
    EXPECT_EQ(bar.Done(), 50);
    EXPECT_EQ(bar.Total(), 50);
    bar.SetDone(-3, -4);
    EXPECT_EQ(bar.Done(), 0);
    EXPECT_EQ(bar.Total(), 0);

    // Values that are not numbers end as 0.
    bar.SetDone(10, 20);
    bar.SetDone(kNaN);
    EXPECT_EQ(bar.Done(), 0);
    bar.SetTotal(kNaN);
    EXPECT_EQ(bar.Total(), 0);

    // SetProgress keeps what it gets.
    bar.SetProgress(Progress{300, 200});
    EXPECT_EQ(bar.Done(), 300);
    EXPECT_EQ(bar.Total(), 200);
}

TEST_F(ProgressTest, ProgressTravelsThroughQueuedConnections)
{
    TestBar bar;
    // A queued call stores a copy of the argument and looks up the slot by name, so it fails
    // unless the type is known to Qt's meta-type system. The extra parentheses keep the comma in
    // the braces from splitting the macro argument.
    ASSERT_TRUE(QMetaObject::invokeMethod(&bar, "SetProgress", Qt::QueuedConnection,
                                          Q_ARG(VyxCore::Progress, (Progress{3, 4}))));
    // The call is delivered only when the event loop runs, which this wait takes care of.
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.Done() == 3; }));
    EXPECT_EQ(bar.Total(), 4);
    const QVariant held = QVariant::fromValue(Progress{1, 2});
    EXPECT_EQ(held.value<Progress>().mTotal, 2);
}

TEST_F(ProgressTest, TextsAndPens)
{
    TestBar bar(Progress{50, 200});
    bar.resize(W, H);
    bar.mLeft = QStringLiteral("left");
    bar.mRight = QStringLiteral("right");

    auto texts = PaintRecorder::TextsOf(bar);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.at(0).text, QStringLiteral("25%"));
    EXPECT_EQ(texts.at(1).text, QStringLiteral("left"));
    EXPECT_EQ(texts.at(2).text, QStringLiteral("right"));
    for (const auto& text : texts)
    {
        EXPECT_EQ(text.color, QColor(255, 255, 255));
    }

    // A disabled bar draws all its texts in one grey.
    bar.setEnabled(false);
    for (const auto& text : PaintRecorder::TextsOf(bar))
    {
        EXPECT_EQ(text.color, QColor(127, 133, 143));
    }
    bar.setEnabled(true);
    bar.mTextColor = QColor(1, 2, 3);
    // The colour handed to DrawText also applies to the percentage, not just to the end texts.
    EXPECT_EQ(PaintRecorder::TextsOf(bar).at(0).color, QColor(1, 2, 3));

    // The end texts sit 4 pixels inside the frame; upright strokes at their outer ends show it.
    // Red text on grey: any reddish pixel is ink, also where the glyphs are smoothed.
    bar.mTextColor = QColor(255, 0, 0);
    bar.mLeft = QStringLiteral("Il");
    bar.mRight = QStringLiteral("lI");
    // Zero progress leaves the background free of any bar colour, so the ink test below sees only
    // text.
    bar.SetProgress(Progress{0, 200});
    const QImage image = Grab(bar);
    QList<int> inkColumns;
    for (int x = 0; x < W; ++x)
    {
        for (int y = 0; y < H; ++y)
        {
            // Background greys have equal channels and the frame has less red than green, so
            // neither passes. The percentage in the middle does, but it cannot be the first or
            // last column.
            if (qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 40)
            {
                inkColumns << x;
                break;
            }
        }
    }
    ASSERT_FALSE(inkColumns.isEmpty());
    // Ink may start in columns 4 to 7. Mirrored in a width of 200, that is 192 to 195 on the
    // right. The range leaves room for the blank edge a font puts beside a glyph.
    EXPECT_GE(inkColumns.first(), 4);
    EXPECT_LE(inkColumns.first(), 7);
    EXPECT_LE(inkColumns.last(), W - 5);
    EXPECT_GE(inkColumns.last(), W - 8);
}

// --- StorageProgressBar ---------------------------------------------------------------------------

QStringList StorageTexts(StorageProgressBar& bar)
{
    QStringList texts;
    for (const auto& text : PaintRecorder::TextsOf(bar))
    {
        texts << text.text;
    }
    return texts;
}

// Sizes are in bytes, the two thresholds are free shares of the total, and check is the expected
// level: 0 fine, 1 warning, 2 critical.
struct StorageCase
{
    const char* name;
    qint64 used;
    qint64 free;
    double warning;
    double critical;
    int check;
};

class StorageLevel : public ProgressTest, public testing::WithParamInterface<StorageCase>
{
};

TEST_P(StorageLevel, CheckAndBarColourFollowTheFreeShare)
{
    const StorageCase& c = GetParam();
    StorageProgressBar bar(nullptr, c.used, c.free, c.warning, c.critical);
    bar.resize(W, H);
    EXPECT_EQ(bar.CheckStorage(), c.check);
    // The level picks the colour. Searching the row for that colour alone checks colour and length
    // together.
    const QColor top = c.check == 2 ? kRed : c.check == 1 ? kOrange : kBlue;
    const double fraction = double(c.used) / double(c.used + c.free);
    // For 900 used and 100 free this is 198 * 0.9 + 0.5 = 178.7, cut to 178 columns.
    EXPECT_EQ(BarColumns(bar, top), Range(1, int((W - 2) * fraction + 0.5)));
}

// A free share equal to a threshold already counts as that level. The two cases at a threshold use
// 0.25 and 0.125, which a double holds exactly, so rounding cannot decide the outcome.
INSTANTIATE_TEST_SUITE_P(Levels, StorageLevel,
                         testing::Values(StorageCase{"Fine", 600, 400, 0.2, 0.05, 0},
                                         StorageCase{"Warning", 900, 100, 0.2, 0.05, 1},
                                         StorageCase{"Critical", 960, 40, 0.2, 0.05, 2},
                                         StorageCase{"AtWarningLevel", 750, 250, 0.25, 0.125, 1},
                                         StorageCase{"AtCriticalLevel", 875, 125, 0.25, 0.125, 2},
                                         StorageCase{"Full", 1000, 0, 0.2, 0.05, 2}),
                         [](const testing::TestParamInfo<StorageCase>& info)
                         { return std::string(info.param.name); });

TEST_F(ProgressTest, StorageTexts)
{
    StorageProgressBar bar(nullptr, 900, 100, 0.2, 0.05);
    bar.resize(W, H);
    EXPECT_EQ(StorageTexts(bar),
              QStringList({QStringLiteral("90%"), QStringLiteral("USED: 900 bytes / 0h 0m"),
                           QStringLiteral("FREE: 100 bytes / 0h 0m")}));

    // The last two arguments are minutes for the used and the free part: 125 shows as 2h 5m and 59
    // as 0h 59m.
    bar.UpdateUsedFreeBytesValues(3 * 1024 * 1024, 1024 * 1024, 125, 59);
    EXPECT_EQ(
        StorageTexts(bar),
        QStringList(
            {QStringLiteral("75%"),
             QStringLiteral("USED: ") + VyxCore::BytesToString(3 * 1024 * 1024) + QStringLiteral(" / 2h 5m"),
             QStringLiteral("FREE: ") + VyxCore::BytesToString(1024 * 1024) + QStringLiteral(" / 0h 59m")}));

    // Thresholds take effect at the next painting.
    EXPECT_EQ(bar.CheckStorage(), 0);
    bar.UpdateThresholds(0.3, 0.25);
    EXPECT_EQ(bar.CheckStorage(), 2);
}

TEST_F(ProgressTest, EmptyStorageShowsNoSizesAndNoBar)
{
    StorageProgressBar bar(nullptr, 0, 100, 0.2, 0.05);
    bar.resize(W, H);
    // With nothing used, both sizes show a question mark, although 100 bytes are free. The
    // percentage is still valid at 0%.
    EXPECT_EQ(StorageTexts(bar), QStringList({QStringLiteral("0%"), QStringLiteral("USED: ? / 0h 0m"),
                                              QStringLiteral("FREE: ? / 0h 0m")}));
    EXPECT_EQ(BarColumns(bar, kBlue), QList<int>());
    EXPECT_EQ(bar.CheckStorage(), 0);

    StorageProgressBar nothing(nullptr, 0, 0, 0.2, 0.05);
    nothing.resize(W, H);
    EXPECT_EQ(StorageTexts(nothing).at(0), QStringLiteral("n/a"));
    EXPECT_EQ(nothing.CheckStorage(), 0) << "no valid progress counts as fine";
}

TEST_F(ProgressTest, ExtremeStorageValuesPaintWithoutFault)
{
    // used + free would overflow: the total holds at the largest value.
    StorageProgressBar full(nullptr, kMax64, kMax64, 0.2, 0.05);
    full.resize(W, H);
    // The total is held at 2^63 - 1, which becomes 2^63 as a double, so the used size reads as
    // that. Free is what remains of the total, here 0, and not the number passed in. That makes
    // the level critical and the bar red.
    EXPECT_EQ(StorageTexts(full),
              QStringList({QStringLiteral("100%"),
                           QStringLiteral("USED: ") + VyxCore::BytesToString(quint64(1) << 63) +
                               QStringLiteral(" / 0h 0m"),
                           QStringLiteral("FREE: 0 bytes / 0h 0m")}));
    EXPECT_EQ(BarColumns(full, kRed), Range(1, W - 2));

    // Now the minutes are extreme too. Only the percentage is compared; the other texts merely
    // have to be produced.
    full.UpdateUsedFreeBytesValues(kMax64, kMax64, kMax64, std::numeric_limits<qint64>::min());
    EXPECT_EQ(StorageTexts(full).at(0), QStringLiteral("100%"));

    // Done beyond total: the free size is no negative count.
    StorageProgressBar over(nullptr, 100, 100, 0.2, 0.05);
    over.resize(W, H);
    over.SetProgress(Progress{300, 200});
    EXPECT_EQ(StorageTexts(over),
              QStringList({QStringLiteral("n/a"), QStringLiteral("USED: 300 bytes / 0h 0m"),
                           QStringLiteral("FREE: 0 bytes / 0h 0m")}));
    // Done beyond the total is no valid progress, so the level stays at fine although no space is
    // left.
    EXPECT_EQ(over.CheckStorage(), 0);

    over.SetProgress(Progress{kNaN, 200});
    // With done not a number, neither size is known. With only the total not a number, as in the
    // next step, the used size still shows and free falls to 0.
    EXPECT_EQ(StorageTexts(over).mid(1),
              QStringList({QStringLiteral("USED: ? / 0h 0m"), QStringLiteral("FREE: ? / 0h 0m")}));
    over.SetProgress(Progress{50, kNaN});
    EXPECT_EQ(StorageTexts(over).mid(1), QStringList({QStringLiteral("USED: 50 bytes / 0h 0m"),
                                                      QStringLiteral("FREE: 0 bytes / 0h 0m")}));
    over.SetProgress(Progress{1e30, 1e300});
    // 1e30 bytes do not fit into 64 bits, so the count stops at the largest value.
    EXPECT_EQ(StorageTexts(over).at(1), QStringLiteral("USED: ") +
                                            VyxCore::BytesToString(std::numeric_limits<quint64>::max()) +
                                            QStringLiteral(" / 0h 0m"));
    // Paints the same extreme values once more into a real image; no pixels are compared.
    over.grab();
}

TEST(StorageSizeConversion, Table)
{
    struct Case
    {
        double bytes;
        quint64 count;
    };
    const quint64 max = std::numeric_limits<quint64>::max();
    // Converting a double outside the target's range is undefined in C++, so both ends have to be
    // cut off first. Fractions are dropped: 900.7 gives 900. Doubles just below 2^64 are 2048
    // apart, so the largest that fits is 2^64 - 2048, and 2^64 itself gives the maximum.
    const Case cases[] = {{-5, 0},
                          {kNaN, 0},
                          {1e30, max},
                          {-HUGE_VAL, 0},
                          {HUGE_VAL, max},
                          {0, 0},
                          {900.7, 900},
                          {9223372036854775808.0, quint64(1) << 63},
                          {18446744073709549568.0, 18446744073709549568ULL}, // the largest double below 2^64
                          {18446744073709551616.0, max}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(VyxGui::Detail::ToByteCount(c.bytes), c.count) << c.bytes;
    }
}

TEST(StorageSizeSum, SaturatesAtTheEnds)
{
    using VyxGui::Detail::SaturatedSum;
    const qint64 min = std::numeric_limits<qint64>::min();
    // An overflow at either end stops at that end. Operands of opposite sign cannot overflow, so
    // the smallest plus the largest value is exactly -1 and must not be clamped.
    EXPECT_EQ(SaturatedSum(900, 100), 1000);
    EXPECT_EQ(SaturatedSum(kMax64, kMax64), kMax64);
    EXPECT_EQ(SaturatedSum(kMax64, -1), kMax64 - 1);
    EXPECT_EQ(SaturatedSum(min, min), min);
    EXPECT_EQ(SaturatedSum(min, kMax64), -1);
}

} // namespace
