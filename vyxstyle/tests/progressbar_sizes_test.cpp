/*
 * Paints QProgressBar at many sizes under two styles, each with and without the program's style
 * sheet, to show that painting copes with bars too small for their contents. The parameterised
 * fixture installs a new style for each test and then sets or clears the sheet. One test sweeps
 * sizes, value ranges and orientations and checks that the bar takes each size and can be painted.
 * The other counts pixels of a busy bar under the sheet.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

// Every size up to 20 px (where margins and borders can leave no room for the chunks), then a
// stride up to 200 px.
std::vector<int> BarSizes()
{
    // Gives 37 sizes: 0 to 20, then 29, 41 and so on up to 197, and 200. The sweep pairs them as
    // widths and heights, 37 * 37 = 1369 pairs for each bar, so its cost grows with the square of
    // this list.
    std::vector<int> sizes;
    for (int size = 0; size <= 20; ++size)
    {
        sizes.push_back(size);
    }
    for (int size = 29; size < 200; size += 12)
    {
        sizes.push_back(size);
    }
    sizes.push_back(200);
    return sizes;
}

QString ProgramSheet()
{
    QFile file(QStringLiteral(":/data/OstrelStyle/OstrelStyle.css"));
    if (!file.open(QIODevice::ReadOnly))
    {
        // Setting an empty string would quietly run a case without its sheet, so the sweep first
        // asserts that the result is not empty.
        return QString();
    }
    return QString::fromLatin1(file.readAll());
}

struct BarRange
{
    const char* name;
    int minimum;
    int maximum;
    int value;
};

// QProgressBar treats a minimum and maximum of 0 as busy.
const BarRange kBarRanges[] = {
    {"busy", 0, 0, 0}, {"empty", 0, 100, 0}, {"partial", 0, 100, 37}, {"full", 0, 100, 100}};

struct StyleCase
{
    const char* name;
    // A function and not an instance, because the application takes ownership of the style it is
    // given and each test needs a new one.
    QStyle* (*make)();
    bool sheet;
};

QStyle* MakeOstrelStyle()
{
    return new OstrelStyle;
}

QStyle* MakeMorvantoStyle()
{
    return new MorvantoStyle;
}

const StyleCase kStyleCases[] = {{"OstrelStyle with the sheet", MakeOstrelStyle, true},
                                 {"OstrelStyle without a sheet", MakeOstrelStyle, false},
                                 {"MorvantoStyle", MakeMorvantoStyle, false},
                                 {"MorvantoStyle with the sheet", MakeMorvantoStyle, true}};

class ProgressBarSizes : public testing::TestWithParam<StyleCase>
{
protected:
    void SetUp() override
    {
        // The style sheet style takes the application style as its base.
        QApplication::setStyle(GetParam().make());
        // This must follow setStyle: installing an OstrelStyle sets the sheet, and the empty
        // string takes it away again for the case without one.
        qApp->setStyleSheet(GetParam().sheet ? ProgramSheet() : QString());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// A busy bar animates from its second paint on: every bar is painted twice at every size.
TEST_P(ProgressBarSizes, PaintAtEverySizeBusyOrNotInBothOrientations)
{
    if (GetParam().sheet)
    {
        ASSERT_FALSE(ProgramSheet().isEmpty());
    }
    const std::vector<int> sizes = BarSizes();
    QWidget host;
    host.resize(220, 220);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
    {
        for (const BarRange& range : kBarRanges)
        {
            QProgressBar bar(&host);
            bar.setOrientation(orientation);
            bar.setRange(range.minimum, range.maximum);
            bar.setValue(range.value);
            bar.ensurePolished();
            for (const int width : sizes)
            {
                for (const int height : sizes)
                {
                    SCOPED_TRACE(testing::Message()
                                 << range.name
                                 << (orientation == Qt::Vertical ? " vertical " : " horizontal ") << width
                                 << "x" << height);
                    bar.setGeometry(0, 0, width, height);
                    // A minimum size from the style or the sheet would enlarge the bar and leave
                    // the small sizes untested.
                    ASSERT_EQ(QSize(width, height), bar.size());
                    // A QImage with a zero side is null and cannot be painted on, so such a bar
                    // still gets an image at least one pixel wide and high.
                    QImage image(std::max(width, 1), std::max(height, 1),
                                 QImage::Format_ARGB32_Premultiplied);
                    bar.render(&image);
                    bar.render(&image);
                }
            }
        }
    }
}

int CountPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            // The comparison includes alpha, and qRgb() colours have alpha 255, so only opaque
            // pixels can match them.
            count += image.pixel(x, y) == colour;
        }
    }
    return count;
}

// Under the sheet a busy bar with room for its chunks shows them; one without keeps its frame.
TEST_P(ProgressBarSizes, BusyBarsShowChunksWhereThereIsRoomAndTheirFrameWhereThereIsNone)
{
    if (!GetParam().sheet)
    {
        GTEST_SKIP() << "the sheet's chunks and border";
    }
    const QRgb chunk = qRgb(0x06, 0x8b, 0xd8);
    QProgressBar bar;
    bar.setRange(0, 0);
    bar.setTextVisible(false);
    bar.ensurePolished();
    // The first size alone has room for chunks: a width of 2 fails the test for more than 2, and a
    // height of 10 the test for more than 10.
    for (const QSize size : {QSize(120, 30), QSize(2, 30), QSize(120, 10)})
    {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        bar.resize(size);
        for (int paint = 0; paint < 2; ++paint)
        {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            bar.render(&image);
            if (size.width() > 2 && size.height() > 10)
            {
                EXPECT_GT(CountPixels(image, chunk), 0);
            }
            else
            {
                EXPECT_EQ(0, CountPixels(image, chunk));
                EXPECT_GT(CountPixels(image, qRgb(0, 0, 0)), 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectStyles, ProgressBarSizes, testing::ValuesIn(kStyleCases),
                         [](const testing::TestParamInfo<StyleCase>& info)
                         {
                             // GoogleTest needs unique names without spaces, so "OstrelStyle with
                             // the sheet" becomes OstrelStylewiththesheet. New cases must differ
                             // in their letters or digits.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                             {
                                 // isalnum is undefined for most negative values, which a plain
                                 // char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                 {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

} // namespace
