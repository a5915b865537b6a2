#pragma once

#include <exception>
#include <string>

#include "zanderlin/source/SondrelExport.h"

// Texts that the system or a library writes for people (error messages) are in the encoding of
// the process's locale (LC_CTYPE), which need not be UTF-8 and is not Latin-1 either: French,
// Turkish or Japanese messages hold letters beyond ASCII. Everything above this layer holds
// UTF-8, so such a text is decoded once, where it enters.
namespace zanderlin
{
namespace LocaleText
{

// A character appended in UTF-8; one that no text can hold (a surrogate, a value beyond
// Unicode) as U+FFFD.
SONDREL_EXPORT void AppendUtf8(char32_t value, std::string& out);

// The text decoded in the locale's encoding, as UTF-8; what does not decode becomes U+FFFD.
SONDREL_EXPORT std::string ToUtf8(const std::string& text);

// The system's message for an error number (strerror), as UTF-8.
SONDREL_EXPORT std::string ErrorMessage(int error);

// An exception's message as UTF-8: the system's message of a system error (std::system_error,
// boost::system::system_error) in the locale's encoding; any other is taken as UTF-8 already.
SONDREL_EXPORT std::string ExceptionMessage(const std::exception& exception);

} // namespace LocaleText
} // namespace zanderlin
