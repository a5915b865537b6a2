/*
 * Pins down the three texts of a done/to-do progress bar and its painting. One test runs a table
 * of done and total values through MakeTexts, with and without a converter. The other grabs a
 * half-filled bar and compares two pixels.
 */
#include <gtest/gtest.h>

#include "vyxcore/timecode/SimpleTimecodeConverter.h"
#include "vyxgui/media/DoneTodoProgressBar.h"

using VyxGui::DoneTodoProgressBar;

namespace
{

TEST(DoneTodoProgressBar, TextsForDoneAndRemainingWork)
{
    VyxCore::SimpleTimecodeConverter pal;
    pal.SetFrameRateAndDropFrame(25000, false);
    VyxCore::SimpleTimecodeConverter noRate;
    // The remainder is total minus done, taken before the limit to 32 bits: 6e9 - 5e9 stays exact
    // while done stops at 2147483647. Percentages are cut, not rounded: 25 of 1525 is 1.6 and
    // gives 1%. For 57 of 100, 0.57 * 100 falls just under 57 in double and would be cut to 56.
    const struct
    {
        const char* name;
        const VyxCore::TimecodeConverter* converter;
        double done;
        double total;
        const char* doneText;
        const char* todoText;
        const char* percentage;
    } cases[] = {
        {"no converter", nullptr, 100, 500, "100", "-400", "20%"},
        {"one minute to do", &pal, 0, 1500, "00:00:00:00", "-00:01:00:00", "0%"},
        {"a part done", &pal, 25, 1525, "00:00:01:00", "-00:01:00:00", "1%"},
        {"all done", &pal, 1500, 1500, "00:01:00:00", "00:00:00:00", "100%"},
        {"nothing to do", &pal, 0, 0, "00:00:00:00", "00:00:00:00", "n/a"},
        {"rate 0", &noRate, 100, 500, "--:--:--:--", "-", "20%"},
        {"beyond 32 bits", nullptr, 5e9, 6e9, "2147483647", "-1000000000", "83%"},
        {"whole percentage", nullptr, 57, 100, "57", "-43", "57%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DoneTodoProgressBar::Texts texts =
            DoneTodoProgressBar::MakeTexts(c.converter, VyxCore::Progress{c.done, c.total});
        EXPECT_EQ(c.doneText, texts.mDone);
        EXPECT_EQ(c.todoText, texts.mTodo);
        EXPECT_EQ(c.percentage, texts.mPercentage);
    }
}

TEST(DoneTodoProgressBar, PaintsWithItsTexts)
{
    VyxCore::SimpleTimecodeConverter pal;
    pal.SetFrameRateAndDropFrame(25000, false);
    DoneTodoProgressBar bar(&pal, VyxCore::Progress{750, 1500});
    // Half of 300 is x = 150, between the two pixels compared.
    bar.resize(300, 20);
    const QImage image = bar.grab().toImage();
    // The bar reaches the middle; the rest is the dark background.
    EXPECT_NE(image.pixelColor(60, 10), image.pixelColor(240, 10));
}

} // namespace
