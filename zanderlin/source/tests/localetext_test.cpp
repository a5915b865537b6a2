// The system's messages reach the layers above as UTF-8, read in the locale's own encoding: French,
// Turkish and Japanese messages hold letters beyond ASCII, and a Latin-1 locale writes them in
// another encoding than UTF-8.
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>

#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include "testsupport/SystemLanguage.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"
#include "zanderlin/source/LocaleText.h"

using zanderlin::LocaleText::ErrorMessage;
using zanderlin::LocaleText::ExceptionMessage;
using zanderlin::LocaleText::ToUtf8;

namespace
{
// The message for EADDRINUSE in the language, as UTF-8 (under C.UTF-8 the system writes it so).
std::string Utf8Message(const char* language)
{
    VyxTest::ScopedSystemLanguage scope(language);
    return scope.Translated(nullptr) ? std::string(std::strerror(EADDRINUSE)) : std::string();
}

// Writes fr_FR.ISO-8859-1 into the folder with localedef, from the definitions of Debian's
// locales package; false when it cannot (the reason in why).
bool GenerateLatin1Locale(const std::string& folder, std::string* why)
{
    const std::string localedef = VyxTest::FindProgram("localedef");
    if (localedef.empty())
    {
        *why = "localedef is not installed";
        return false;
    }
    const std::string output = folder + "/fr_FR.ISO-8859-1";
    const char* argv[] = {localedef.c_str(), "--no-archive", "-i",   "fr_FR", "-f",
                          "ISO-8859-1",      output.c_str(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    {
        *why = "localedef could not be started";
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // localedef answers 1 for warnings with the locale written
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
    {
        *why = "localedef could not write fr_FR.ISO-8859-1 (the definitions come with Debian's locales)";
        return false;
    }
    return true;
}

// Points LOCPATH at a folder while the object lives.
class ScopedLocalePath
{
public:
    explicit ScopedLocalePath(const std::string& folder)
    {
        const char* previous = std::getenv("LOCPATH");
        mHad = previous != nullptr;
        mPrevious = mHad ? previous : "";
        ::setenv("LOCPATH", folder.c_str(), 1);
    }
    ~ScopedLocalePath()
    {
        if (mHad)
            ::setenv("LOCPATH", mPrevious.c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }

private:
    bool mHad = false;
    std::string mPrevious;
};

bool BeyondAscii(const std::string& text)
{
    for (const char c : text)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}
} // namespace

TEST(LocaleText, SystemMessagesArriveWholeInEveryLanguage)
{
    for (const char* language : {"fr", "tr", "ja"})
    {
        SCOPED_TRACE(language);
        VyxTest::ScopedSystemLanguage scope(language);
        std::string why;
        if (!scope.Translated(&why))
        {
            VYX_SKIP_UNAVAILABLE(why);
        }
        const std::string message = std::strerror(EADDRINUSE);
        ASSERT_TRUE(BeyondAscii(message)) << message;
        EXPECT_EQ(message, ErrorMessage(EADDRINUSE));
        EXPECT_EQ(message, ExceptionMessage(std::system_error(EADDRINUSE, std::generic_category())));
        EXPECT_EQ(message, ExceptionMessage(
                               boost::system::system_error(EADDRINUSE, boost::system::generic_category())));
    }
}

TEST(LocaleText, OwnMessagesAreTakenAsUtf8)
{
    // Under C.UTF-8 as under a Latin-1 locale: a message of the program's own is UTF-8 already.
    const std::string own =
        "Could not delete the file '/R&D, 2026 - Studio K\xc3\xb6ln's servers/\xe6\x97\xa5'.";
    EXPECT_EQ(own, ExceptionMessage(std::runtime_error(own)));
    VyxTest::ScopedSystemLanguage scope("fr");
    EXPECT_EQ(own, ExceptionMessage(std::runtime_error(own)));
}

TEST(LocaleText, WhatDoesNotDecodeIsMarked)
{
    VyxTest::ScopedSystemLanguage scope("");
    struct Case
    {
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"K\xc3\xb6ln \xe6\x97\xa5 \xf0\x9f\x98\x80", "K\xc3\xb6ln \xe6\x97\xa5 \xf0\x9f\x98\x80"},
        {"a\xc3"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"x\xff"
         "y\x80",
         "x\xef\xbf\xbd"
         "y\xef\xbf\xbd"},
        {"end\xe6\x97", "end\xef\xbf\xbd\xef\xbf\xbd"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, ToUtf8(c.text)) << c.text;
    }
}

// Where the locale writes Latin-1 (fr_FR.ISO-8859-1), the same French message arrives as UTF-8.
TEST(LocaleTextLatin1, ReadsTheLocalesOwnEncoding)
{
    const std::string expected = Utf8Message("fr");
    if (expected.empty())
    {
        VYX_SKIP_UNAVAILABLE("the system has no French messages (Debian's libc-l10n)");
    }
    const auto check = [&expected](const char* locale, std::string* why)
    {
        VyxTest::ScopedSystemLanguage scope("fr", locale);
        if (!scope.Translated(why))
            return false;
        EXPECT_NE(expected, std::strerror(EADDRINUSE)) << locale << " writes UTF-8";
        EXPECT_EQ(expected, ErrorMessage(EADDRINUSE)) << locale;
        EXPECT_EQ("K\xc3\xb6ln", ToUtf8("K\xf6ln")) << locale;
        // A system error's message is the system's, in the locale's encoding too.
        EXPECT_EQ(expected, ExceptionMessage(std::system_error(EADDRINUSE, std::generic_category())))
            << locale;
        EXPECT_EQ("bind: " + expected,
                  ExceptionMessage(std::system_error(EADDRINUSE, std::system_category(), "bind")))
            << locale;
        EXPECT_EQ(expected, ExceptionMessage(
                                boost::system::system_error(EADDRINUSE, boost::system::generic_category())))
            << locale;
        EXPECT_EQ("bind: " + expected, ExceptionMessage(boost::system::system_error(
                                           EADDRINUSE, boost::system::system_category(), "bind")))
            << locale;
        return true;
    };
    std::string why;
    for (const char* locale : {"fr_FR.ISO-8859-1", "fr_FR", "de_DE.ISO-8859-1", "de_DE"})
    {
        if (check(locale, &why))
            return;
    }
    // None generated on the system: one of the test's own.
    VyxTest::TemporaryFolder folder;
    if (!GenerateLatin1Locale(folder.Path(), &why))
    {
        VYX_SKIP_UNAVAILABLE("no Latin-1 locale is generated here, and " + why);
    }
    // LOCPATH is a list that glibc splits at ":", which the tree's folder may hold.
    const std::string entry = VyxTest::PathListEntry(folder.Path());
    ASSERT_FALSE(entry.empty()) << "no name without \":\" reaches " << folder.Path();
    const ScopedLocalePath path(entry);
    ASSERT_TRUE(check("fr_FR.ISO-8859-1", &why)) << why;
}
