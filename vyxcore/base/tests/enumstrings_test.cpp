/*
 * Checks how a table derived from VyxCore::EnumStrings turns text into a value and back.
 * ButtonTexts fills its rows in its constructor, and each test builds its own copy, so a row that
 * one test adds or replaces cannot reach the other.
 */
#include <gtest/gtest.h>

#include "vyxcore/base/EnumStrings.h"

namespace
{
enum class ButtonType
{
    None = 0,
    OK = 1,
    Cancel = 2,
    Yes = 4,
    No = 8
};

class ButtonTexts : public VyxCore::EnumStrings<ButtonType>
{
public:
    ButtonTexts()
    {
        // Rows are given here in ascending value order; AddReplacesAndKeepsValueOrder checks that
        // a later Add leaves that order intact.
        Add(ButtonType::None, "");
        Add(ButtonType::OK, "OK");
        Add(ButtonType::Cancel, "Cancel");
        Add(ButtonType::Yes, "Yes");
        Add(ButtonType::No, "No");
    }
};
} // namespace

TEST(EnumStrings, TextToEnumMatchesExactlyAndPrefersTheSmallestValue)
{
    ButtonTexts texts;
    struct Case
    {
        const char* text;
        ButtonType expected;
    } cases[] = {
        {"Cancel", ButtonType::Cancel},
        {"cancel", ButtonType::Yes}, // case-sensitive: the default comes back
        {"", ButtonType::None},
        {"OK ", ButtonType::Yes},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, texts.TextToEnum(c.text, ButtonType::Yes)) << c.text;
    }

    // Replaces the text "No" of value 8, so that values 1 and 8 both carry "OK".
    texts.Add(ButtonType::No, "OK"); // two values with one text: the smaller wins
    EXPECT_EQ(ButtonType::OK, texts.TextToEnum("OK", ButtonType::None));
}

TEST(EnumStrings, AddReplacesAndKeepsValueOrder)
{
    ButtonTexts texts;
    texts.Add(ButtonType::Cancel, "Abort");
    EXPECT_EQ("Abort", texts.Text(ButtonType::Cancel));
    // 16 is no enumerator and has no row, so this covers a lookup that misses.
    EXPECT_EQ("", texts.Text(static_cast<ButtonType>(16)));
    EXPECT_FALSE(texts.Contains(static_cast<ButtonType>(16)));

    std::vector<int> order;
    for (const auto& entry : texts.Texts())
        order.push_back(static_cast<int>(entry.first));
    // Cancel (2) was added a second time above, yet 2 appears once and in its old place.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 8}), order);
}
