#pragma once

#include <string>

namespace VyxTest
{

// The system's messages (strerror and the like) in another language while the object lives:
// gettext reads the language from LANGUAGE once the locale is another than "C", so the locale
// becomes C.UTF-8 (or the one given), which every Debian system has. The process's locale and
// LANGUAGE are put back at the end. Set it before threads that ask for messages start.
class ScopedSystemLanguage
{
public:
    explicit ScopedSystemLanguage(const std::string& language, const std::string& locale = "C.UTF-8");
    ~ScopedSystemLanguage();

    ScopedSystemLanguage(const ScopedSystemLanguage&) = delete;
    ScopedSystemLanguage& operator=(const ScopedSystemLanguage&) = delete;

    // The locale could be set and the system has messages in the language: a message reads
    // otherwise than in English (the translations come with Debian's libc-l10n). Else the
    // reason, for VYX_SKIP_UNAVAILABLE.
    bool Translated(std::string* why) const;

private:
    std::string mLanguage;
    std::string mLocale;
    std::string mPreviousLocale;
    bool mHadLanguage = false;
    std::string mPreviousLanguage;
    bool mLocaleSet = false;
};

} // namespace VyxTest
