/*
 * Reads and writes comma-separated key=value texts. Readers locate a value through FindValue and
 * FindValueBounds, then copy it raw for numbers (ReadToken) or unescape it for texts (ReadText).
 * Writers escape through ToTrigraph, either into a fixed item buffer that may cut the text or into
 * an obtained buffer sized for the worst case. Since the escaping covers commas, quotes and equals
 * signs, the content of an escaped text cannot be mistaken for another item. Integers are parsed
 * by hand so that long digit runs saturate or wrap in a defined way.
 */
#include "vyxcore/channelstate/OptionText.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <locale.h>

namespace VyxCore
{
namespace OptionText
{

namespace
{
// Unlike std::isspace, this accepts negative char values and does not depend on the locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// A backslash and three digits that unescaping would turn into one byte.
bool IsEscapeSequence(const char* p, const char* end)
{
    // The first digit stops at 3 because \377 is 255, the largest byte; \400 stays as four plain
    // characters.
    return end - p > 3 && p[0] == '\\' && p[1] >= '0' && p[1] <= '3' && IsOctal(p[2]) && IsOctal(p[3]);
}

bool NeedsEscape(char c)
{
    switch (c)
    {
    case '\r':
    case '\n':
    case '"':
    case '=':
    case ',':
    case ']':
    case ':':
    case '[':
        return true;
    default:
        return false;
    }
}

// Bounds of the raw value of the key: between double quotes when it begins with one, else up
// to the next comma. False when the key is absent.
bool FindValueBounds(const char* text, const char* key, const char*& begin, const char*& end)
{
    const char* value = FindValue(text, key);
    if (value == nullptr)
    {
        return false;
    }
    // Inside quotes a comma belongs to the value; without them it ends the value.
    if (*value == '"')
    {
        begin = value + 1;
        end = std::strchr(begin, '"');
    }
    else
    {
        begin = value;
        end = std::strchr(begin, ',');
    }
    if (end == nullptr)
    {
        // The last unquoted item, or a quoted one without its closing quote, runs to the end of
        // the text.
        end = begin + std::strlen(begin);
    }
    return true;
}

// Skips blanks and an optional sign.
const char* SkipToDigits(const char* p, const char* end, bool& negative)
{
    while (p < end && IsSpace(*p))
    {
        ++p;
    }
    negative = false;
    // Only one sign is skipped, so "--5" leaves a '-' and ParseInt64 finds no digit.
    if (p < end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    return p;
}

bool FromTrigraph(const char* begin, const char* end, std::string& out)
{
    out.clear();
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(end - begin), MaxValueSize));
    for (const char* p = begin; p < end;)
    {
        char c;
        if (IsEscapeSequence(p, end))
        {
            // For \054 this gives 0 * 64 + 5 * 8 + 4 = 44, the comma.
            c = static_cast<char>(((p[1] - '0') << 6) | ((p[2] - '0') << 3) | (p[3] - '0'));
            p += 4;
        }
        else
        {
            c = *p++;
        }
        // Checked before the push, so exactly MaxValueSize bytes still pass and one more fails.
        if (out.size() == MaxValueSize)
        {
            return false;
        }
        out.push_back(c);
    }
    return true;
}

locale_t ClassicLocale()
{
    // Created once on first use and kept for the life of the process. It is 0 when newlocale
    // fails, a case LeadingReal tests for.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}
} // namespace

bool ToTrigraph(char* dest, std::size_t capacity, const char* source, std::size_t size, std::size_t& written)
{
    written = 0;
    const char* end = source + size;
    for (const char* p = source; p < end; ++p)
    {
        // A lone backslash is copied as it is. One that happens to start a valid sequence is
        // escaped, or the reader would decode it: the four characters \101 are written as \134101
        // and read back unchanged.
        const bool escape = NeedsEscape(*p) || IsEscapeSequence(p, end);
        const std::size_t width = escape ? 4 : 1;
        // written never exceeds capacity, so the unsigned subtraction cannot wrap.
        if (capacity - written < width)
        {
            return false;
        }
        if (escape)
        {
            // The shifts need an unsigned byte, as a negative char would give wrong digits. '=' is
            // 61 and becomes \075.
            const unsigned char byte = static_cast<unsigned char>(*p);
            dest[written++] = '\\';
            dest[written++] = static_cast<char>('0' + (byte >> 6));
            dest[written++] = static_cast<char>('0' + ((byte >> 3) & 7));
            dest[written++] = static_cast<char>('0' + (byte & 7));
        }
        else
        {
            dest[written++] = *p;
        }
    }
    return true;
}

const char* FindValue(const char* text, const char* key)
{
    if (text == nullptr || key == nullptr || *key == '\0')
    {
        return nullptr;
    }
    const std::size_t keySize = std::strlen(key);
    for (const char* found = std::strstr(text, key); found != nullptr; found = std::strstr(found + 1, key))
    {
        // Rejects a key that is only the tail of a longer one: "audiodrops" also occurs inside
        // "multidestaudiodrops", but there a 't' precedes it, so the search moves on.
        if ((found == text || found[-1] == ',') && found[keySize] == '=')
        {
            return found + keySize + 1;
        }
    }
    return nullptr;
}

bool ReadToken(const char* text, const char* key, std::string& token)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!FindValueBounds(text, key, begin, end))
    {
        return false;
    }
    token.assign(begin, std::min<std::size_t>(static_cast<std::size_t>(end - begin), MaxValueSize));
    return true;
}

bool ReadText(const char* text, const char* key, std::string& bytes)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!FindValueBounds(text, key, begin, end))
    {
        return false;
    }
    if (!FromTrigraph(begin, end, bytes))
    {
        // A value that is too long yields an empty text, not a cut one; with an absent key the
        // bytes are left untouched.
        bytes.clear();
        return false;
    }
    // the texts are C strings: an escaped NUL ends them
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
    {
        bytes.resize(nul);
    }
    return true;
}

bool ParseInt64(const char* begin, const char* end, qint64& value)
{
    bool negative = false;
    const char* p = SkipToDigits(begin, end, negative);
    if (p == end || !IsDigit(*p))
    {
        return false;
    }
    // The negative range reaches one further than the positive one: 2^63 against 2^63 - 1.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; p < end && IsDigit(*p); ++p)
    {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        // The test comes before the multiplication, so nothing overflows. With the positive limit
        // 9223372036854775807 and magnitude 922337203685477580, digit 7 still fits exactly while
        // digit 8 saturates. Once at the limit, the value stays there for all further digits.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (!negative)
    {
        value = static_cast<qint64>(magnitude);
    }
    else if (magnitude == limit)
    {
        // 2^63 does not fit in qint64, so it cannot be converted first and negated afterwards.
        value = std::numeric_limits<qint64>::min();
    }
    else
    {
        value = -static_cast<qint64>(magnitude);
    }
    return true;
}

qint64 LeadingNumber(const std::string& text)
{
    qint64 value = 0;
    return ParseInt64(text.data(), text.data() + text.size(), value) ? value : 0;
}

quint16 DigitsModulo65536(const char* begin, const char* end)
{
    unsigned value = 0;
    for (const char* p = begin; p < end && IsDigit(*p); ++p)
    {
        // Masking after each digit gives the same remainder as masking at the end: 70000 becomes
        // 70000 - 65536 = 4464.
        value = (value * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFFu;
    }
    return static_cast<quint16>(value);
}

quint16 LeadingNumberModulo65536(const std::string& text)
{
    const char* end = text.data() + text.size();
    bool negative = false;
    const char* p = SkipToDigits(text.data(), end, negative);
    const unsigned value = DigitsModulo65536(p, end);
    // "-1" gives 65535. The mask is needed for "-0", where 0x10000 - 0 would not fit in 16 bits.
    return static_cast<quint16>(negative ? (0x10000u - value) & 0xFFFFu : value);
}

double LeadingReal(const std::string& text)
{
    const char* start = text.c_str();
    char* stop = nullptr;
    // strtod does not reset errno on success, so an old ERANGE would be taken for an overflow
    // below.
    errno = 0;
    const locale_t locale = ClassicLocale();
    double value =
        locale != static_cast<locale_t>(0) ? strtod_l(start, &stop, locale) : std::strtod(start, &stop);
    if (stop == start)
    {
        return 0;
    }
    // Only an overflowing number is replaced by the largest finite value. A text such as "inf"
    // sets no ERANGE and stays infinite, and an underflow keeps its tiny result.
    if (errno == ERANGE && std::isinf(value))
    {
        value = value < 0 ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

bool ReadInt64(const char* text, const char* key, qint64& value)
{
    std::string token;
    if (!ReadToken(text, key, token))
    {
        return false;
    }
    return ParseInt64(token.data(), token.data() + token.size(), value);
}

qint32 ClampToInt32(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min())
    {
        return std::numeric_limits<qint32>::min();
    }
    if (value > std::numeric_limits<qint32>::max())
    {
        return std::numeric_limits<qint32>::max();
    }
    return static_cast<qint32>(value);
}

std::string FormatReal(double value)
{
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    // to_chars writes no NUL, so the length comes from the returned pointer. Sixteen digits with
    // sign, point and exponent fit easily in 64 bytes.
    return std::string(buffer, result.ptr);
}

bool AppendTextItem(std::string& option, const char* key, bool leadingComma, const char* data,
                    std::size_t size)
{
    char buffer[ItemBufferSize] = {};
    VyxCore::snprintf(buffer, ItemBufferSize - 1, "%s%s=\"", leadingComma ? "," : "", key);
    const std::size_t prefix = std::strlen(buffer);
    const std::size_t textSize = data == nullptr ? 0 : strnlen(data, size);
    // the escaped text, the prefix and the closing quote stay within ItemBufferSize - 2 bytes
    const std::size_t capacity = prefix < ItemBufferSize - 3 ? ItemBufferSize - 3 - prefix : 0;
    std::size_t written = 0;
    // A null data pointer arrives here with size 0 and is not read. A cut falls between whole
    // escape sequences, so the shortened item can still be decoded.
    const bool complete = ToTrigraph(buffer + prefix, capacity, data, textSize, written);
    buffer[prefix + written] = '"';
    option.append(buffer, prefix + written + 1);
    return complete;
}

bool AppendEscapedItem(std::string& option, const char* key, const std::string& text,
                       char* (*obtain)(std::size_t size))
{
    option += ',';
    option += key;
    option += "=\"";
    bool result = false;
    if (text.size() <= (std::numeric_limits<std::size_t>::max() - 1) / 4)
    {
        // Each byte may grow to four, so ToTrigraph cannot run out of room and its answer is not
        // needed. The check above keeps this product from wrapping.
        const std::size_t size = text.size() * 4 + 1;
        const std::unique_ptr<char[]> buffer(obtain(size));
        if (buffer)
        {
            std::size_t written = 0;
            ToTrigraph(buffer.get(), size - 1, text.data(), text.size(), written);
            option.append(buffer.get(), written);
            result = true;
        }
    }
    // Added without a buffer too, so that the items that follow can still be found.
    option += '"';
    return result;
}

} // namespace OptionText
} // namespace VyxCore
