/*
 * Pins down how path text is split into levels with a name and an index, how it is printed back,
 * and how paths are edited and compared. Most checks go through ToString, whose canonical form
 * starts with a slash and pads indices to ten characters. Levels looks at the parsed pairs
 * directly, which shows differences that the printed text hides.
 */
#include "vyxcore/container/AbstractContainerXPath.h"

#include <gtest/gtest.h>

using VyxCore::AbstractContainerXPath;

namespace
{

std::string Levels(const AbstractContainerXPath& rPath)
{
    std::string text;
    for (unsigned int level = 0; level < rPath.GetNumLevels(); ++level)
    {
        const auto pair = rPath.GetLevelNameAndIndex(level);
        text += "(" + pair.first.toStdString() + "," + std::to_string(pair.second) + ")";
    }
    return text;
}

} // namespace

TEST(AbstractContainerXPath, ParsesAndPrints)
{
    struct Case
    {
        QString text;
        unsigned int levels;
        QString canonical;
    };
    // One leading slash is dropped, so a and /a are the same, but further or trailing slashes make
    // levels with empty names. An index that is not a number or does not fit an int becomes 0:
    // 2147483647 is kept and 2147483648 is not. Text after the first closing bracket is ignored. A
    // minus sign takes one of the ten places, as in -000000005.
    const Case cases[] = {
        {"", 0, ""},
        {"/", 1, "/"},
        {"a", 1, "/a"},
        {"/a", 1, "/a"},
        {"//a", 2, "//a"},
        {"a/", 2, "/a/"},
        {"a//b", 3, "/a//b"},
        {"a[3]/b", 2, "/a[0000000003]/b"},
        {"a[x]", 1, "/a[0000000000]"},
        {"a[]", 1, "/a[0000000000]"},
        {"a[7", 1, "/a[0000000007]"},
        {"a[1][2]", 1, "/a[0000000001]"},
        {"a[ 12 ]", 1, "/a[0000000012]"},
        {"a[+12]", 1, "/a[0000000012]"},
        {"a[-1]", 1, "/a"},
        {"a[-5]", 1, "/a[-000000005]"},
        {"a[2147483647]", 1, "/a[2147483647]"},
        {"a[2147483648]", 1, "/a[0000000000]"},
        {"a[99999999999999999999]", 1, "/a[0000000000]"},
    };
    for (const Case& c : cases)
    {
        const AbstractContainerXPath path(c.text);
        EXPECT_EQ(path.GetNumLevels(), c.levels) << c.text.toStdString();
        EXPECT_EQ(path.ToString(), c.canonical) << c.text.toStdString();
        // the canonical text parses back to the same levels
        EXPECT_EQ(AbstractContainerXPath(path.ToString()).ToString(), c.canonical) << c.text.toStdString();
    }
    // An index of -1 prints like a level with no index, and the pair reads it as 0. Other negative
    // values are kept, as the next line shows.
    EXPECT_EQ(Levels(AbstractContainerXPath("a[-1]")), "(a,0)");
    EXPECT_EQ(AbstractContainerXPath("a[-5]").GetLevelNameIndex(0), -5);
}

TEST(AbstractContainerXPath, Readers)
{
    const AbstractContainerXPath path("a[3]/b");
    EXPECT_EQ(Levels(path), "(a,3)(b,0)");
    // The argument is the last level to print, counted from zero.
    EXPECT_EQ(path.ToString(0), "/a[0000000003]");
    // GetLevelName returns the level as written, with its index and without padding.
    EXPECT_EQ(path.GetLevelName(0), "a[3]");
    EXPECT_EQ(path.GetLevelName(1), "b");
    EXPECT_EQ(path.GetLevelName(2), "");
    EXPECT_EQ(path.GetLevelNameIndex(1), 0);
    // A level that does not exist reads as index 0, the same as a level without an index, so
    // compare with GetNumLevels to tell them apart.
    EXPECT_EQ(path.GetLevelNameIndex(7), 0);
    EXPECT_TRUE(path.IsLastLevel(1));
    EXPECT_FALSE(path.IsLastLevel(0));
    EXPECT_EQ(path.GetLevelNameAndIndex(5), AbstractContainerXPath::LevelNameAndIndex("", 0));
    // Levels past the end are printed as empty ones, giving two more slashes; an empty path stays
    // empty whatever level is asked for.
    EXPECT_EQ(AbstractContainerXPath("/a").ToString(2), "/a//");
    EXPECT_EQ(AbstractContainerXPath("").ToString(3), "");
}

TEST(AbstractContainerXPath, Edits)
{
    AbstractContainerXPath path("/a");
    path.AddLevelName("x[2]");
    EXPECT_EQ(path.ToString(), "/a/x[0000000002]");
    path.PrependLevelName("r");
    EXPECT_EQ(path.ToString(), "/r/a/x[0000000002]");
    path.SetLevelName(1, "b[4]");
    EXPECT_EQ(path.ToString(), "/r/b[0000000004]/x[0000000002]");
    // The path has levels 0 to 2, so setting level 3 changes nothing and does not extend it.
    path.SetLevelName(3, "z");
    EXPECT_EQ(path.ToString(), "/r/b[0000000004]/x[0000000002]");

    AbstractContainerXPath slash("/a");
    // AddLevelName does not split at a slash. The path counts two levels but prints like three, so
    // parsing its text again gives a different path.
    slash.AddLevelName("p/q");
    EXPECT_EQ(slash.GetNumLevels(), 2u);
    EXPECT_EQ(slash.ToString(), "/a/p/q");
    EXPECT_EQ(AbstractContainerXPath(slash.ToString()).GetNumLevels(), 3u);

    AbstractContainerXPath copy(path);
    // Changing the copy leaves the source path with its three levels.
    copy.FromString("c");
    EXPECT_EQ(path.GetNumLevels(), 3u);
    EXPECT_EQ(copy.ToString(), "/c");
}

TEST(AbstractContainerXPath, Matching)
{
    struct Case
    {
        QString left;
        QString right;
        bool structural;
        bool exact;
    };
    // Structural matching needs equal level counts and names, with case respected. Exact matching
    // also compares indices, but just where both sides give one, so b under a matches b under a[2]
    // while a[1] and a[2] differ. A star accepts any name and its own index is ignored, as *[3]
    // against y[1] shows.
    const Case cases[] = {
        {"", "", true, true},
        {"/a/*", "/a/b[2]", true, true},
        {"/a[1]/b", "/a[2]/b", true, false},
        {"/a/b", "/a[2]/b", true, true},
        {"/a", "/a/b", false, false},
        {"/x/*[3]", "/x/y[1]", true, true},
        {"/A", "/a", false, false},
    };
    for (const Case& c : cases)
    {
        const AbstractContainerXPath left(c.left);
        const AbstractContainerXPath right(c.right);
        EXPECT_EQ(left.MatchesStructurally(right), c.structural)
            << c.left.toStdString() << " " << c.right.toStdString();
        EXPECT_EQ(left.MatchesExactly(right), c.exact)
            << c.left.toStdString() << " " << c.right.toStdString();
        // symmetric
        EXPECT_EQ(right.MatchesExactly(left), c.exact)
            << c.left.toStdString() << " " << c.right.toStdString();
    }
}
