#pragma once

#include <cstddef>
#include <string>

#include <QtGlobal>

#include "vyxcore/channelstate/Snprintf.h"

// Item syntax shared by the channel state and drop counter option strings: comma-separated
// key=value items whose quoted texts write their special bytes as a backslash and three octal
// digits. Internal to the library.
namespace VyxCore
{
namespace OptionText
{

// Every item is built in a buffer of this size, so an item holds at most ItemBufferSize - 2 bytes.
constexpr std::size_t ItemBufferSize = 2048;
// Every value is read through a buffer of 16384 bytes, its NUL included.
constexpr std::size_t MaxValueSize = 16383;

// Escapes the bytes into dest, writing at most capacity bytes and never a byte of an escape
// sequence that does not fit. Answers false when the text had to be cut; written tells how many
// bytes were written.
bool ToTrigraph(char* dest, std::size_t capacity, const char* source, std::size_t size, std::size_t& written);

// The value of the first item of the key (at the start of the text or after a comma, followed
// by "="), or null when there is none.
const char* FindValue(const char* text, const char* key);

// The raw value of the key: between double quotes when it begins with one, else up to the next
// comma; never unescaped, cut to MaxValueSize bytes. False when the key is absent.
bool ReadToken(const char* text, const char* key, std::string& token);

// The unescaped value of the key up to its first NUL. False when the key is absent or the
// unescaped value is longer than MaxValueSize bytes.
bool ReadText(const char* text, const char* key, std::string& bytes);

// A signed decimal number at the start of [begin, end) after blanks; saturates at the 64-bit
// limits. False when there are no digits.
bool ParseInt64(const char* begin, const char* end, qint64& value);
// The leading number of the text, 0 when it has none.
qint64 LeadingNumber(const std::string& text);
// The leading number kept in 16 bits, taken modulo 65536 digit by digit so no digit run overflows.
quint16 LeadingNumberModulo65536(const std::string& text);
// Only the digits at the start of [begin, end), modulo 65536; 0 when there are none.
quint16 DigitsModulo65536(const char* begin, const char* end);
// The leading floating-point number, independent of the process locale; 0 when there is none.
double LeadingReal(const std::string& text);
// Stores the number of the key only when one can be read; false otherwise.
bool ReadInt64(const char* text, const char* key, qint64& value);

qint32 ClampToInt32(qint64 value);

// Formats one item into a zero-filled item buffer bounded to ItemBufferSize - 1 bytes (longer
// items are cut) and appends it.
template <typename... Arguments>
void AppendItem(std::string& option, const char* format, Arguments... arguments)
{
    char buffer[ItemBufferSize] = {};
    VyxCore::snprintf(buffer, ItemBufferSize - 1, format, arguments...);
    option.append(buffer);
}
// "%.16g" in the C locale, whatever locale the process runs in.
std::string FormatReal(double value);

// Appends key="escaped text" within one item buffer, the text taken up to its first NUL. Answers
// false when the text had to be cut; the item still ends with its closing quote.
bool AppendTextItem(std::string& option, const char* key, bool leadingComma, const char* data,
                    std::size_t size);

// Appends ,key="escaped text" with no length bound, escaping into a buffer of four times the
// text's length plus one that obtain hands over (null when it cannot). Without a buffer the
// value stays empty and the answer is false.
bool AppendEscapedItem(std::string& option, const char* key, const std::string& text,
                       char* (*obtain)(std::size_t size));

} // namespace OptionText
} // namespace VyxCore
