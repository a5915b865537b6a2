/*
 * Checks where the static questions of BaseStyle get their answers: from a built-in table while no
 * style is registered, otherwise from the registered instance. The registration is shared by the
 * whole process, so each test lets its styles die before it ends, and the first test needs a start
 * without a living style.
 */
#include "vyxstyle/BaseStyle.h"

#include <memory>

#include <gtest/gtest.h>

namespace
{

// A style with its own table, so that answers can be told apart from the built-in table.
class TableStyle : public BaseStyle
{
public:
    TableStyle(int elementWidth, int elementSpacing, bool css)
        : mElementWidth(elementWidth), mElementSpacing(elementSpacing), mCss(css)
    {
    }
    bool VirtualIsQtCssStyle() const override { return mCss; }
    int VirtualMetric(eMetricType metric) const override
    {
        switch (metric)
        {
        case MetricElementWidth:
            return mElementWidth;
        case MetricElementSpacing:
            return mElementSpacing;
        default:
            // Offset by 1000 so that an answer cannot be mistaken for a built-in one; metric 3
            // gives 1003.
            return 1000 + metric;
        }
    }

private:
    int mElementWidth;
    int mElementSpacing;
    bool mCss;
};

} // namespace

TEST(BaseStyle, BuiltInTableAnswersWithoutStyle)
{
    const int expected[] = {21, 3, 45, 15, 3, 24, 10, 15, 3, 5, 93, 45};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(expected[i], BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(i))) << "metric " << i;
    }
    EXPECT_EQ(0, BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(12)));
    EXPECT_EQ(0, BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(-1)));
    EXPECT_EQ(45, BaseStyle::ElementsWidth(1));
    // n widths with n - 1 gaps: 3 * 45 + 2 * 3 = 141. The formula is not clamped, so 0 elements
    // give -3.
    EXPECT_EQ(141, BaseStyle::ElementsWidth(3));
    EXPECT_EQ(-3, BaseStyle::ElementsWidth(0));
    EXPECT_FALSE(BaseStyle::IsQtCssStyle());
}

TEST(BaseStyle, FirstStyleAnswersUntilDestroyed)
{
    auto first = std::make_unique<TableStyle>(10, 2, true);
    auto second = std::make_unique<TableStyle>(20, 5, false);

    EXPECT_EQ(1003, BaseStyle::Metric(BaseStyle::MetricElementHeight));
    // 3 * 10 + 2 * 2 from the first style; the second would give 3 * 20 + 2 * 5 = 70.
    EXPECT_EQ(34, BaseStyle::ElementsWidth(3));
    EXPECT_TRUE(BaseStyle::IsQtCssStyle());

    // The registration stays empty while the second style still lives.
    first.reset();
    EXPECT_EQ(15, BaseStyle::Metric(BaseStyle::MetricElementHeight));
    EXPECT_EQ(141, BaseStyle::ElementsWidth(3));
    EXPECT_FALSE(BaseStyle::IsQtCssStyle());

    // Destroying a style that is not registered changes nothing; a new one registers.
    auto third = std::make_unique<TableStyle>(7, 1, true);
    // The third style is registered by now; 3 * 7 + 2 * 1 = 23 shows that it stays so.
    second.reset();
    EXPECT_EQ(23, BaseStyle::ElementsWidth(3));
    third.reset();
    EXPECT_EQ(93, BaseStyle::Metric(BaseStyle::MetricDialogButtonWidth));
}

TEST(BaseStyle, WrapsTheWindowsStyle)
{
    TableStyle style(1, 1, false);
    ASSERT_NE(nullptr, style.baseStyle());
    EXPECT_STREQ("QWindowsStyle", style.baseStyle()->metaObject()->className());
    EXPECT_STREQ("BaseStyle", BaseStyle::staticMetaObject.className());
}
