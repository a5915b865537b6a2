/*
 * Table-driven checks of the helpers in zanderlin::Utilities, plus one for the message of
 * Exception::Generic. Most tests walk an array of inputs and exact expected results, so the tables
 * are where the accepted behaviour for malformed text, embedded NULs and odd paths is pinned down.
 * The tests share no state and can run in any order. Expected strings that hold a NUL are built
 * with an explicit length, because a plain literal would be cut at its first zero.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/Utilities.h"

using namespace zanderlin::Utilities;

namespace
{
// Takes ints, since a value such as 0xC3 would be a narrowing error in a braced list of signed
// chars. Zeros are kept like other bytes.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}
} // namespace

TEST(Utf8Conversion, DecodesTheBmpAndMarksWhatItCannotUse)
{
    // A four-byte sequence gives one NUL per byte, and a stray continuation byte gives one NUL. A
    // lead byte without its continuation gives '?' and ends the result: in a, C3, b, c neither b
    // nor c survives. The overlong C0 81 is (0 << 6) | 1 = 1.
    struct Case
    {
        std::string input;
        std::wstring expected;
    } cases[] = {
        {Bytes({'A', 0xC3, 0xA9}), L"A\u00e9"},
        {Bytes({0xE2, 0x82, 0xAC}), L"\u20ac"},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), std::wstring(4, L'\0')},
        {Bytes({'a', 'b', 0xC3}), L"ab?"},
        {Bytes({'a', 0xC3, 'b', 'c'}), L"a?"},
        {Bytes({'x', 0x80, 'y'}), std::wstring(L"x\0y", 3)},
        {Bytes({0xC0, 0x81}), std::wstring(1, wchar_t(1))},   // overlong forms decode to their value
        {Bytes({0xED, 0xA0, 0x80}), std::wstring(1, wchar_t(0xD800))}, // surrogates pass as they are
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // the string form reads every byte
        {"", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, convertUtf8ToWideString(c.input)) << "input " << c.input;
    }
}

TEST(Utf8Conversion, PointerFormsStopAtLengthOrNul)
{
    // A null pointer gives an empty string whatever the length says. Length 0 means "up to the
    // NUL", not "nothing", so "abc\0def" gives "abc".
    EXPECT_EQ(L"", convertUtf8ToWideString(nullptr, 5));
    EXPECT_EQ(L"abc", convertUtf8ToWideString("abc\0def", 0));
    EXPECT_EQ(L"ab", convertUtf8ToWideString("abcdef", 2));
    EXPECT_EQ("", convertWideToUtf8String(nullptr, 3));
    EXPECT_EQ("xy", convertWideToUtf8String(L"xyz", 2));
    EXPECT_EQ("xyz", convertWideToUtf8String(L"xyz", 0));

    // Starts filled, so the check also shows that the result replaces the old content instead of
    // being appended.
    std::string out = "old";
    EXPECT_TRUE(convertUtf8ToMultiByte("gr\xC3\xBC\xC3\x9F", out));
    EXPECT_EQ("gr\xC3\xBC\xC3\x9F", out);
}

TEST(Utf8Conversion, EncodesOneToThreeBytesAndDropsBeyondTheBmp)
{
    // 0x7FF is the last value that fits two bytes: 0xC0 | 0x1F = 0xDF, then 0x80 | 0x3F = 0xBF.
    // 0xFFFF is the last for three. 0x1F600 lies above it and vanishes without a substitute, so
    // "a" and "b" become neighbours.
    struct Case
    {
        std::wstring input;
        std::string expected;
    } cases[] = {
        {L"\u00e9", Bytes({0xC3, 0xA9})},
        {L"\u20ac", Bytes({0xE2, 0x82, 0xAC})},
        {std::wstring(L"a") + wchar_t(0x1F600) + L"b", "ab"},
        {std::wstring(1, wchar_t(0xD800)), Bytes({0xED, 0xA0, 0x80})},
        {std::wstring(1, wchar_t(-1)), Bytes({0x7F})}, // negative values keep their low seven bits
        {std::wstring(1, wchar_t(0x7FF)), Bytes({0xDF, 0xBF})},
        {std::wstring(1, wchar_t(0xFFFF)), Bytes({0xEF, 0xBF, 0xBF})},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, convertWideToUtf8String(c.input));
    }
}

TEST(NarrowConversion, AsciiPassesBothWaysAndUnmappableNarrowsToNul)
{
    EXPECT_EQ(L"plain ascii 123", convertNarrowToWideString("plain ascii 123"));
    // The cast selects the pointer overload; a bare nullptr would also convert to std::string.
    EXPECT_EQ(L"", convertNarrowToWideString(static_cast<const char*>(nullptr)));
    EXPECT_EQ(L"ab", convertNarrowToWideString(std::string("ab")));
    EXPECT_EQ("plain", convertWideToNarrowString(L"plain"));
    // The euro sign becomes one NUL, so the length stays three and positions still match the
    // input.
    EXPECT_EQ(std::string("a\0b", 3), convertWideToNarrowString(L"a\u20acb"));
    // Bytes outside ASCII are widened one by one, never decoded as UTF-8.
    EXPECT_EQ(2u, convertNarrowToWideString(std::string("\xC3\xA9")).size());
}

TEST(PercentDecoding, ReplacesEscapesAndRefusesMalformedOnes)
{
    // One malformed escape empties the whole result, even after good text, as "100%" shows. "%00"
    // yields a single NUL, which differs from a refusal by its size. A plus sign stays a plus
    // sign.
    struct Case
    {
        const char* input;
        std::string expected;
    } cases[] = {
        {"a%41b%2fc", "aAb/c"}, {"100%", ""},  {"50%4", ""},   {"%zz", ""},   {"a+b", "a+b"},
        {"%+5", "\x05"},        {"", ""},      {"%4g", ""},    {"%%41", ""},  {"%00", std::string(1, '\0')},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, decode_percents(c.input)) << c.input;
    }
}

TEST(PathShaping, UnifyKeepsANetworkPrefixAndAddsTheSeparatorOnRequest)
{
    // The two leading backslashes of a network path survive while later ones turn into slashes. An
    // empty path gets no separator, as that would turn it into the root, and an existing final
    // slash is not doubled.
    struct Case
    {
        std::wstring input;
        bool trailing;
        std::wstring expected;
    } cases[] = {
        {L"\\\\srv\\share\\x", false, L"\\\\srv/share/x"},
        {L"\\\\srv\\share\\x", true, L"\\\\srv/share/x/"},
        {L"X:\\dir", false, L"X:/dir"},
        {L"", true, L""},
        {L"/a/", true, L"/a/"},
        {L"\\", false, L"/"},
    };
    for (Case c : cases)
    {
        std::wstring path = c.input;
        EXPECT_EQ(c.expected, unifyPath(path, c.trailing));
        EXPECT_EQ(c.expected, path); // changed in place
        // A fresh copy, because unifyPath has already rewritten the first one.
        std::wstring again = c.input;
        EXPECT_EQ(c.expected, platformPath(again, c.trailing));
    }
    std::string narrow = "a\\b";
    EXPECT_EQ("a/b/", unifyPath(narrow, true));
}

TEST(PathShaping, FileNameIsTheLastComponent)
{
    // One trailing separator is ignored, so "a/b/" gives "b"; with "dir//" a second one remains
    // and the name is empty. A lone backslash comes back as it is, although a backslash does
    // separate "a\b".
    struct Case
    {
        std::wstring input;
        std::wstring expected;
    } cases[] = {
        {L"/a/b/c.txt", L"c.txt"}, {L"c.txt", L"c.txt"}, {L"\\", L"\\"}, {L"a/b/", L"b"},
        {L"/", L""},               {L"dir//", L""},      {L"a\\b", L"b"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, fileName(c.input)) << std::string(c.input.begin(), c.input.end());
    }
}

TEST(PathShaping, PathsAreNeverTooLong)
{
    // 5000 characters exceed the 4096 of PATH_MAX on Linux and still pass.
    EXPECT_FALSE(isPathTooLong(std::wstring(5000, L'a'), true));
    EXPECT_FALSE(isPathTooLong(L"", false));
}

TEST(SystemPath, RefusesAPathWhoseUtf8FormHoldsANul)
{
    std::string utf8;
    EXPECT_TRUE(systemPath(L"/tmp/gr\u00fcn", utf8));
    EXPECT_EQ("/tmp/gr\xC3\xBCn", utf8);
    // A character beyond the BMP decodes to four NULs; the system must never see "dir/a".
    EXPECT_FALSE(systemPath(convertUtf8ToWideString("dir/a\xF0\x9F\x98\x80"
                                                    "b"),
                            utf8));
    EXPECT_FALSE(systemPath(std::wstring(L"a\0b", 3), utf8));
    // Encoded, "dir/a\U0001F600" would lose its last character and name "dir/a".
    EXPECT_FALSE(systemPath(L"dir/a\U0001F600", utf8));
}

TEST(Uuid, IsBracedCanonicalAndFreshEachTime)
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i)
    {
        const std::string text = uuidString();
        // 32 hex digits, four dashes and two braces make 38. This is an ASSERT because the
        // indexing below needs that length. The groups of 8-4-4-4-12, shifted by the opening
        // brace, put the dashes at 9, 14, 19 and 24.
        ASSERT_EQ(38u, text.size());
        EXPECT_EQ('{', text.front());
        EXPECT_EQ('}', text.back());
        for (int dash : {9, 14, 19, 24})
            EXPECT_EQ('-', text[dash]) << text;
        seen.insert(text);
    }
    // The set drops duplicates, so 50 entries mean that no two strings were equal.
    EXPECT_EQ(50u, seen.size());
    EXPECT_EQ(38u, uuidWString().size());
}

TEST(GenericException, KeepsItsMessage)
{
    // Caught through the standard base class: if Generic stopped deriving from std::runtime_error,
    // the exception would leave the test and fail it.
    try
    {
        throw zanderlin::Exception::Generic("Could not open 'x'.");
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Could not open 'x'.", error.what());
    }
}
