/*
 * Keeps an encoder's settings as text in sorted maps and turns them into two forms: a nested XML
 * element and a one-line option string. The setters admit a key only when it can serve as an XML
 * element name, so what is stored can be written by ToXml and found again by FromXml. FromXml
 * first lets the derived class fill in its defaults, then feeds the elements through those same
 * setters. The option string comes from BuildOption, which escapes values byte by byte, and the
 * integer helpers at the end store decimal text in the options map.
 */
#include "vyxcore/codec/CodecConfig.h"

#include <algorithm>

#include <QDomDocument>
#include <QDomElement>

#include "vyxcore/xml/XmlText.h"

namespace VyxCore
{

namespace
{

// Bytes that would break the back end's "key=value,..." grammar.
bool NeedsEscape(unsigned char c)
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

// Writes a backslash and exactly three octal digits, so '=' (61) becomes \075. Two bits go to the
// first digit and three to each of the others, which covers all eight bits of a byte.
void AppendOctal(QByteArray& rOut, unsigned char c)
{
    rOut.append('\\');
    rOut.append(char('0' + ((c >> 6) & 3)));
    rOut.append(char('0' + ((c >> 3) & 7)));
    rOut.append(char('0' + (c & 7)));
}

// A backslash that the reader would take for the start of an octal escape.
bool LooksLikeEscape(const QByteArray& rBytes, qsizetype index, qsizetype end)
{
    // All three digits must lie before end, so a backslash among the last three bytes is never
    // taken for an escape.
    if (index + 3 >= end)
    {
        return false;
    }
    const char d1 = rBytes.at(index + 1);
    const char d2 = rBytes.at(index + 2);
    const char d3 = rBytes.at(index + 3);
    return d1 >= '0' && d1 <= '3' && d2 >= '0' && d2 <= '7' && d3 >= '0' && d3 <= '7';
}

// Works on UTF-8 bytes, and those outside ASCII pass through as they are. A backslash is escaped
// only where it would be misread: the literal text \075 goes out as \134075, so the reader gets
// the backslash back instead of '='.
void AppendEscapedValue(QByteArray& rOut, const QString& rValue)
{
    const QByteArray bytes = rValue.toUtf8();
    // The value ends at its first NUL; what follows is left out of the option string.
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
    {
        end = bytes.size();
    }
    for (qsizetype i = 0; i < end; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        if (NeedsEscape(c) || (c == '\\' && LooksLikeEscape(bytes, i, end)))
        {
            AppendOctal(rOut, c);
        }
        else
        {
            rOut.append(char(c));
        }
    }
}

// Follows the map's key order, so equal maps give equal strings: a with 1 and b with x=y give
// a=1,b=x\075y. Keys go out unescaped.
QByteArray BuildOption(const CodecConfig::KeyMap& rMap)
{
    QByteArray result;
    for (auto it = rMap.constBegin(); it != rMap.constEnd(); ++it)
    {
        result.append(it.key());
        result.append('=');
        AppendEscapedValue(result, it.value());
        result.append(',');
    }
    // Each pair leaves a comma behind it, so the last one is cut; an empty map has none to cut.
    if (!result.isEmpty())
    {
        result.chop(1);
    }
    return result;
}

// Keys are element names in Latin-1 (read back through KeyOf).
bool IsSavableKey(const QByteArray& rKey)
{
    return XmlText::ReaderTakesName(QString::fromLatin1(rKey));
}

// The key an element names; empty (which no setter takes) when its name is not Latin-1, since
// converting it would fold it into "?" keys.
QByteArray KeyOf(const QDomElement& rElement)
{
    const QString name = rElement.tagName();
    for (const QChar c : name)
    {
        if (c.unicode() > 0xFF)
        {
            return QByteArray();
        }
    }
    return name.toLatin1();
}

void AppendGroup(QDomDocument& rDocument, QDomElement& rParent, const QString& rName,
                 const CodecConfig::KeyMap& rMap)
{
    QDomElement group = rDocument.createElement(rName);
    // The handle shares its node with the document, so entries added to the group afterwards still
    // land under the parent. An empty map leaves an empty group element.
    rParent.appendChild(group);
    for (auto it = rMap.constBegin(); it != rMap.constEnd(); ++it)
    {
        CodecConfig::SetXmlTextElement(group, QString::fromLatin1(it.key()), it.value());
    }
}

} // namespace

CodecConfig::CodecConfig() = default;
CodecConfig::CodecConfig(const CodecConfig& rOther) = default;
CodecConfig::~CodecConfig() = default;

CodecConfig& CodecConfig::operator=(const CodecConfig& rOther)
{
    if (this != &rOther)
    {
        mEffects = rOther.mEffects;
        mOptions = rOther.mOptions;
        mValues = rOther.mValues;
    }
    return *this;
}

bool CodecConfig::operator==(const CodecConfig& rOther) const
{
    return mOptions == rOther.mOptions && mEffects == rOther.mEffects && mValues == rOther.mValues;
}

void CodecConfig::Clear()
{
    mEffects.clear();
    mOptions.clear();
    mValues.clear();
}

bool CodecConfig::SetEffectValue(const QByteArray& rEffect, const QByteArray& rKey, const QString& rValue)
{
    // Both names are checked before the map is touched, because mEffects[rEffect] creates a
    // missing group and a refused key would otherwise leave an empty one behind.
    if (!IsSavableKey(rEffect) || !IsSavableKey(rKey))
    {
        return false;
    }
    mEffects[rEffect].insert(rKey, rValue);
    return true;
}

QString CodecConfig::GetEffectValue(const QByteArray& rEffect, const QByteArray& rKey) const
{
    const auto effect = mEffects.constFind(rEffect);
    if (effect == mEffects.constEnd())
    {
        return QString();
    }
    return effect->value(rKey);
}

bool CodecConfig::SetOptionValue(const QByteArray& rKey, const QString& rValue)
{
    if (!IsSavableKey(rKey))
    {
        return false;
    }
    mOptions.insert(rKey, rValue);
    return true;
}

// A missing key gives a null string, which callers can test with isNull to tell it from a stored
// number.
QString CodecConfig::GetOptionValue(const QByteArray& rKey) const
{
    return mOptions.value(rKey);
}

bool CodecConfig::SetValue(const QByteArray& rKey, const QString& rValue)
{
    if (!IsSavableKey(rKey))
    {
        return false;
    }
    mValues.insert(rKey, rValue);
    return true;
}

QString CodecConfig::GetValue(const QByteArray& rKey) const
{
    return mValues.value(rKey);
}

int CodecConfig::ValidateList(const ValueList& rList, int value)
{
    if (rList.isEmpty())
    {
        return -1;
    }
    for (const ValueItemTemplate<int>& item : rList)
    {
        if (item.value == value)
        {
            return value;
        }
    }
    // The first item doubles as the fallback, so the order of a list matters: with 10, 20 and 30,
    // asking for 15 gives 10.
    return rList.first().value;
}

bool CodecConfig::SetXmlTextElement(QDomElement& rParent, const QString& rName, const QString& rText)
{
    if (rParent.isNull() || !XmlText::ReaderTakesName(rName))
    {
        return false;
    }
    QDomDocument document = rParent.ownerDocument();
    if (document.isNull())
    {
        return false;
    }
    QDomElement element = document.createElement(rName);
    XmlText::SetElementText(element, rText);
    rParent.appendChild(element);
    return true;
}

void CodecConfig::ToXml(QDomElement& rElement) const
{
    if (rElement.isNull())
    {
        return;
    }
    QDomDocument document = rElement.ownerDocument();
    if (document.isNull())
    {
        return;
    }

    QDomElement effects = document.createElement(QStringLiteral("effects"));
    rElement.appendChild(effects);
    for (auto effect = mEffects.constBegin(); effect != mEffects.constEnd(); ++effect)
    {
        AppendGroup(document, effects, QString::fromLatin1(effect.key()), effect.value());
    }
    AppendGroup(document, rElement, QStringLiteral("options"), mOptions);
    AppendGroup(document, rElement, QStringLiteral("additionals"), mValues);
}

void CodecConfig::FromXml(const QDomElement& rElement, const CodecConfig& rDefault)
{
    // Runs before the null check, so even a null element leaves the defaults in place. Keys that
    // the element does not mention keep their default values.
    DefaultData(&rDefault);
    if (rElement.isNull() || rElement.ownerDocument().isNull())
    {
        return;
    }

    for (QDomElement child = rElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
    {
        const QString tag = child.tagName();
        if (tag == QLatin1String("effects"))
        {
            for (QDomElement effect = child.firstChildElement(); !effect.isNull();
                 effect = effect.nextSiblingElement())
            {
                for (QDomElement key = effect.firstChildElement(); !key.isNull();
                     key = key.nextSiblingElement())
                {
                    // The setter's answer is ignored, so an element whose name is no usable key is
                    // passed over and reading goes on. When a key comes twice, the later one wins.
                    SetEffectValue(KeyOf(effect), KeyOf(key), XmlText::ElementText(key));
                }
            }
        }
        else if (tag == QLatin1String("options"))
        {
            for (QDomElement key = child.firstChildElement(); !key.isNull(); key = key.nextSiblingElement())
            {
                SetOptionValue(KeyOf(key), XmlText::ElementText(key));
            }
        }
        else if (tag == QLatin1String("additionals"))
        {
            for (QDomElement key = child.firstChildElement(); !key.isNull(); key = key.nextSiblingElement())
            {
                SetValue(KeyOf(key), XmlText::ElementText(key));
            }
        }
        else
        {
            // a setting written straight under the element counts as an option
            SetOptionValue(KeyOf(child), XmlText::ElementText(child));
        }
    }
}

// Effects and the further values stay out of this string; a setting meant for the encoder must be
// stored as an option.
QByteArray CodecConfig::BuildOrloOption() const
{
    return BuildOption(mOptions);
}

QByteArray CodecConfig::BuildOrloEffectOption(const QByteArray& rEffect) const
{
    const auto effect = mEffects.constFind(rEffect);
    if (effect == mEffects.constEnd())
    {
        return QByteArray();
    }
    return BuildOption(effect.value());
}

int CodecConfig::GetIntOption(const QByteArray& rKey) const
{
    return GetOptionValue(rKey).toInt(nullptr, 10);
}

void CodecConfig::RemoveOptionValue(const QByteArray& rKey)
{
    mOptions.remove(rKey);
}

// The setter's answer is not passed on, so callers need a key that IsSavableKey accepts.
void CodecConfig::SetIntOption(const QByteArray& rKey, int value)
{
    SetOptionValue(rKey, QString::number(value));
}

void CodecConfig::SetListOption(const QByteArray& rKey, const ValueList& rList, int value)
{
    SetIntOption(rKey, ValidateList(rList, value));
}

void CodecConfig::SetRangeOption(const QByteArray& rKey, const Range& rRange, int value)
{
    SetIntOption(rKey, ClampToRange(rRange, value));
}

// Both ends are allowed values: with a range of -1 to 120, 500 gives 120 and -7 gives -1.
int CodecConfig::ClampToRange(const Range& rRange, int value)
{
    if (value < rRange.first)
    {
        return rRange.first;
    }
    return value < rRange.second ? value : rRange.second;
}

} // namespace VyxCore
