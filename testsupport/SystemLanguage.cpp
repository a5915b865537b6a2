/*
 * Switches the process to another message language for the lifetime of an object and puts the
 * former locale and LANGUAGE back afterwards. Translated then tells a test whether the switch took
 * effect.
 */
#include "testsupport/SystemLanguage.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace VyxTest
{

ScopedSystemLanguage::ScopedSystemLanguage(const std::string& language, const std::string& locale)
    : mLanguage(language), mLocale(locale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because later setlocale calls may overwrite the returned string.
    mPreviousLocale = previous ? previous : "C";
    const char* previousLanguage = std::getenv("LANGUAGE");
    mHadLanguage = previousLanguage != nullptr;
    mPreviousLanguage = mHadLanguage ? previousLanguage : "";
    // gettext keeps the messages it found for a locale; passing through "C" drops them, so that
    // the new language is read.
    std::setlocale(LC_ALL, "C");
    ::setenv("LANGUAGE", language.c_str(), 1);
    mLocaleSet = std::setlocale(LC_ALL, locale.c_str()) != nullptr;
}

ScopedSystemLanguage::~ScopedSystemLanguage()
{
    // LANGUAGE is restored while "C" is set, before the former locale returns and reads it.
    std::setlocale(LC_ALL, "C");
    if (mHadLanguage)
        ::setenv("LANGUAGE", mPreviousLanguage.c_str(), 1);
    else
        ::unsetenv("LANGUAGE");
    std::setlocale(LC_ALL, mPreviousLocale.c_str());
}

bool ScopedSystemLanguage::Translated(std::string* why) const
{
    if (!mLocaleSet)
    {
        if (why)
            *why = "the locale " + mLocale + " is not generated here (locale -a)";
        return false;
    }
    // An unchanged English text for a known error means that no translation was found.
    if (std::strcmp(std::strerror(EADDRINUSE), "Address already in use") == 0)
    {
        if (why)
            *why = "the system has no messages in the language \"" + mLanguage + "\" (Debian's libc-l10n)";
        return false;
    }
    return true;
}

} // namespace VyxTest
