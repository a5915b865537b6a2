/*
 * Turns texts into a form that survives being saved as XML and read back. SetElementText and
 * SetAttributeText test the text, escape it only where plain XML would lose it, and set a mark
 * beside it; ElementText and AttributeText undo the escaping only where they find that mark, so
 * text and mark must stay together. FromBytes and Bytes are a separate step for byte strings: a
 * byte that is not UTF-8 becomes a lone low surrogate, which XML cannot hold, so such a text takes
 * the escaped form when it is stored. ReaderTakesName judges names, which have no escaped form.
 */
#include "vyxcore/xml/XmlText.h"

#include <algorithm>

#include <QDomDocument>
#include <QXmlStreamReader>

namespace VyxCore
{

namespace
{
// XML 1.0 holds no control character other than tab, line feed and carriage return, neither
// U+FFFE nor U+FFFF, and no surrogate outside a pair.
bool IsXmlChar(const QString& text, qsizetype index)
{
    const char16_t c = text.at(index).unicode();
    if (c < 0x20)
    {
        return c == u'\t' || c == u'\n' || c == u'\r';
    }
    // Each half of a pair looks at its neighbour, so callers can walk unit by unit: in D83D DE00
    // both units pass, while either one alone fails.
    if (QChar::isHighSurrogate(c))
    {
        return index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
    }
    if (QChar::isLowSurrogate(c))
    {
        return index > 0 && text.at(index - 1).isHighSurrogate();
    }
    return c != 0xFFFE && c != 0xFFFF;
}

bool HoldsNonXmlChar(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (!IsXmlChar(text, i))
        {
            return true;
        }
    }
    return false;
}

// A reader drops an element text of blanks only, Unicode blanks (U+00A0, U+3000, ...) included.
bool IsBlanksOnly(const QString& text)
{
    for (const QChar c : text)
    {
        if (!c.isSpace())
        {
            return false;
        }
    }
    // The loop also runs through for an empty text, which has no blanks to lose and needs no
    // escaping.
    return !text.isEmpty();
}

bool IsEscapeHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString AttributeMarker(const QString& name)
{
    return name + QLatin1Char('.') + XmlText::EscapedMarker();
}

const QString& MarkedValue()
{
    static const QString one = QStringLiteral("1");
    return one;
}

bool IsContinuation(unsigned char c, unsigned char lowest = 0x80, unsigned char highest = 0xBF)
{
    return c >= lowest && c <= highest;
}

// The length of the well-formed UTF-8 sequence at index (no overlong forms, no surrogates,
// nothing beyond U+10FFFF), or 0.
std::size_t SequenceLength(const std::string& bytes, std::size_t index)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off at the end
    // fails without a length check of its own.
    const auto at = [&bytes](std::size_t i)
    { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    const unsigned char lead = at(index);
    if (lead < 0x80)
    {
        return 1;
    }
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        return IsContinuation(at(index + 1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        // Only the second byte has narrower limits: after E0 anything below A0 would be overlong
        // (under U+0800), after ED anything above 9F would be a surrogate.
        const unsigned char lowest = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char highest = lead == 0xED ? 0x9F : 0xBF;
        return IsContinuation(at(index + 1), lowest, highest) && IsContinuation(at(index + 2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        // In the same way F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within
        // U+10FFFF.
        const unsigned char lowest = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char highest = lead == 0xF4 ? 0x8F : 0xBF;
        return IsContinuation(at(index + 1), lowest, highest) && IsContinuation(at(index + 2)) &&
                       IsContinuation(at(index + 3))
                   ? 4
                   : 0;
    }
    return 0;
}

// Does not check for surrogates; Bytes sorts out the lone ones before it calls this. Example:
// U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Name characters of XML in Latin-1, as Qt's reader takes them; the colon is left to the reader.
bool IsLatin1NameStart(uchar c)
{
    // The gaps at D7 and F7 are the multiplication and division signs, which are no letters.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || c >= 0xF8;
}

bool IsLatin1NameChar(uchar c)
{
    return IsLatin1NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7;
}
} // namespace

const QString& XmlText::EscapedMarker()
{
    static const QString marker = QStringLiteral("escaped");
    return marker;
}

bool XmlText::NeedsEscapedForm(const QString& text)
{
    return HoldsNonXmlChar(text) || IsBlanksOnly(text);
}

bool XmlText::NeedsEscapedAttribute(const QString& text)
{
    return HoldsNonXmlChar(text);
}

QString XmlText::Escaped(const QString& text)
{
    // blanks beyond ASCII are written as units only where the text would stay blanks only,
    // so every other escaped text keeps its earlier form
    const bool blanksOnly = IsBlanksOnly(text);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\')
        {
            out += QStringLiteral("\\\\");
        }
        else if (c <= 0x20 || !IsXmlChar(text, i) || (blanksOnly && QChar::isSpace(c)))
        {
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
        else
        {
            out += QChar(c);
        }
    }
    return out;
}

QString XmlText::Unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text.at(i) == u'\\' && i + 1 < text.size())
        {
            if (text.at(i + 1) == u'\\')
            {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
            // exactly four hex digits: toUInt alone would also take " 41 ", "+041" or "0x41"
            const QString digits = text.mid(i + 2, 4);
            bool ok = digits.size() == 4 && std::all_of(digits.begin(), digits.end(), IsEscapeHexDigit);
            const uint unit = ok ? digits.toUInt(&ok, 16) : 0;
            if (text.at(i + 1) == u'u' && ok)
            {
                out += QChar(char16_t(unit));
                i += 5;
                continue;
            }
        }
        // Also reached by a backslash that begins no valid escape or ends the text; it is copied
        // alone and the next unit is then looked at afresh.
        out += text.at(i);
    }
    return out;
}

void XmlText::SetElementText(QDomElement& element, const QString& text)
{
    QDomDocument document = element.ownerDocument();
    // The mark covers the element's whole text, because ElementText unescapes it in one go.
    if (NeedsEscapedForm(text))
    {
        element.setAttribute(EscapedMarker(), MarkedValue());
        element.appendChild(document.createTextNode(Escaped(text)));
    }
    else
    {
        element.appendChild(document.createTextNode(text));
    }
}

QString XmlText::ElementText(const QDomElement& element)
{
    // Only the exact value counts as a mark; a missing attribute reads as empty and leaves the
    // text as it stands.
    return element.attribute(EscapedMarker()) == MarkedValue() ? Unescaped(element.text()) : element.text();
}

void XmlText::SetAttributeText(QDomElement& element, const QString& name, const QString& text)
{
    const QString marker = AttributeMarker(name);
    if (NeedsEscapedAttribute(text))
    {
        element.setAttribute(name, Escaped(text));
        element.setAttribute(marker, MarkedValue());
    }
    else
    {
        element.setAttribute(name, text);
        element.removeAttribute(marker);
    }
}

QString XmlText::AttributeText(const QDomElement& element, const QString& name)
{
    const QString text = element.attribute(name);
    return element.attribute(AttributeMarker(name)) == MarkedValue() ? Unescaped(text) : text;
}

bool XmlText::ReaderTakesName(const QString& name)
{
    if (name.isEmpty())
    {
        return false;
    }
    bool latin1 = true;
    for (const QChar c : name)
    {
        // One unit beyond Latin-1 or one colon is enough to send the whole name to the reader
        // below.
        latin1 = latin1 && c.unicode() <= 0xFF && c != u':';
    }
    if (latin1)
    {
        bool valid = IsLatin1NameStart(uchar(name.at(0).unicode()));
        for (qsizetype i = 1; valid && i < name.size(); ++i)
        {
            valid = IsLatin1NameChar(uchar(name.at(i).unicode()));
        }
        return valid;
    }
    // beyond Latin-1 and around colons the reader itself decides
    QXmlStreamReader reader(QLatin1Char('<') + name + QLatin1String("/>"));
    // With namespace processing on, a prefix that is not declared, as in a:b, would be an error.
    reader.setNamespaceProcessing(false);
    int elements = 0;
    while (!reader.atEnd() && !reader.hasError())
    {
        if (reader.readNext() == QXmlStreamReader::StartElement)
        {
            ++elements;
            // The name is pasted into markup, so part of it may be read as something else: with a
            // trailing blank the element comes back without that blank.
            if (reader.qualifiedName() != name)
            {
                return false;
            }
        }
    }
    // The absence of errors is not enough; the name must also have come out as an element.
    return !reader.hasError() && elements == 1;
}

QString XmlText::FromBytes(const std::string& bytes)
{
    QString text;
    // No sequence gives more units than it has bytes (four bytes give two units), so this is room
    // enough.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();)
    {
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0)
        {
            // Byte FF becomes U+DCFF. Bytes below 80 are sequences of length 1 and never get here,
            // so the result starts at U+DC80. Just one byte is passed, so in C3 41 the A is still
            // read as itself.
            text += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        char32_t code = static_cast<unsigned char>(bytes[i]);
        if (length > 1)
        {
            // Drops the length bits of the lead byte: the mask is 1F, 0F or 07 for two, three or
            // four bytes. C3 BC gives 3, then 3 << 6 | 3C = FC.
            code &= 0x7Fu >> length;
            for (std::size_t k = 1; k < length; ++k)
            {
                code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
            }
        }
        if (code >= 0x10000)
        {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        }
        else
        {
            text += QChar(char16_t(code));
        }
        i += length;
    }
    return text;
}

std::string XmlText::Bytes(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const char16_t c = text.at(i).unicode();
        // Pairs must be tested first: the low half of U+10080 is DC80 and would otherwise be
        // written as a raw byte. FromBytes writes a high half only together with its low half, so
        // a byte it replaced cannot be mistaken for part of a pair.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        {
            AppendUtf8(out, QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
            ++i;
        }
        else if (c >= 0xDC80 && c <= 0xDCFF)
        {
            out += static_cast<char>(c - 0xDC00);
        }
        else if (QChar::isSurrogate(c))
        {
            out += '?'; // as QString::toUtf8 writes other unpaired surrogates
        }
        else
        {
            AppendUtf8(out, c);
        }
    }
    return out;
}

} // namespace VyxCore
