/*
 * Lets callers log C strings, std::string or QString through one macro that adds the source
 * position. The types of component and message select a LogRecord overload; the std::string and
 * QString overloads convert to UTF-8 C strings and forward to the plain one, which alone calls
 * Log.
 */
#pragma once

#include <string>

#include <QByteArray>
#include <QString>

#include "platform/vyxlog/VyxLog.h"

// Logging with the caller's source position. Texts may be C strings, std::string (UTF-8) or
// QString; they only need to live for the call.
//   VYX_LOG(3, 0, "WebServiceRepositoryWithFilter::OnServiceAdded", "Service added: " + name);
#define VYX_LOG(level, subLevel, component, message)                                                    \
    ::VyxCore::LogRecord((level), (subLevel), (component), (message), __FILE__, __LINE__, __FUNCTION__)

namespace VyxCore
{
namespace LogText
{
inline const char* Pointer(const char* text)
{
    return text;
}
inline const char* Pointer(const std::string& text)
{
    return text.c_str();
}
inline QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}
} // namespace LogText

// Has to be declared before the other overloads. If it were unknown to them, the std::string
// version could convert its two pointers back to strings and call itself without end.
inline void LogRecord(int level, int subLevel, const char* component, const char* message, const char* file,
                      int line, const char* function)
{
    ::VyxCore::Log(level, subLevel, component, message, file, line, function, nullptr);
}

inline void LogRecord(int level, int subLevel, const std::string& component, const std::string& message,
                      const char* file, int line, const char* function)
{
    LogRecord(level, subLevel, component.c_str(), message.c_str(), file, line, function);
}

// Serves a literal component with a composed message, as in the macro's example, without building
// a std::string for the component.
inline void LogRecord(int level, int subLevel, const char* component, const std::string& message,
                      const char* file, int line, const char* function)
{
    LogRecord(level, subLevel, component, message.c_str(), file, line, function);
}

inline void LogRecord(int level, int subLevel, const QString& component, const QString& message,
                      const char* file, int line, const char* function)
{
    // The named arrays own the converted bytes, so the pointers from constData stay valid until
    // the call returns.
    const QByteArray componentUtf8 = component.toUtf8();
    const QByteArray messageUtf8 = message.toUtf8();
    LogRecord(level, subLevel, componentUtf8.constData(), messageUtf8.constData(), file, line, function);
}

inline void LogRecord(int level, int subLevel, const char* component, const QString& message,
                      const char* file, int line, const char* function)
{
    const QByteArray messageUtf8 = message.toUtf8();
    LogRecord(level, subLevel, component, messageUtf8.constData(), file, line, function);
}

} // namespace VyxCore
