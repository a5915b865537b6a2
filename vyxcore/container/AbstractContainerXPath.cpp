/*
 * Turns path text such as "/a/b[2]" into levels and back into text. Each level is a name plus an
 * index held at the same position of two parallel lists, so any change must touch both lists
 * alike. An index of -1 marks a level without brackets. Parsing and the setters that take level
 * text go through ParseLevel. Written paths come from AppendCanonicalLevel, which pads indices to
 * a fixed width.
 */
#include "vyxcore/container/AbstractContainerXPath.h"

namespace VyxCore
{

namespace
{

// Only a level whose whole name is "*" compares equal to this; "a*" stays an ordinary name.
const QString kWildcard = QStringLiteral("*");

// Surrounding blanks and a sign are accepted; anything else, or a value beyond 32 bits, is 0.
int ReadIndex(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

AbstractContainerXPath::AbstractContainerXPath(const QString& rPath)
{
    FromString(rPath);
}

void AbstractContainerXPath::FromString(const QString& rPath)
{
    SplitIntoLevelNames(rPath, mLevelNames, mLevelIndices);
}

void AbstractContainerXPath::SplitIntoLevelNames(const QString& rPath, QStringList& rNames,
                                                 QList<int>& rIndices) const
{
    rNames.clear();
    rIndices.clear();
    if (rPath.isEmpty())
    {
        return;
    }
    // One leading slash is dropped, so "/a" and "a" give the same levels. An empty path has no
    // levels, while "/" has one with an empty name. Slashes split before brackets are read.
    QStringView rest(rPath);
    if (rest.startsWith(QLatin1Char('/')))
    {
        rest = rest.mid(1);
    }
    // empty parts are levels too: "a//b", a trailing "/" and "/" alone
    qsizetype start = 0;
    while (true)
    {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), start);
        const QStringView part = slash < 0 ? rest.mid(start) : rest.mid(start, slash - start);
        const LevelNameAndIndex level = ParseLevel(part);
        rNames.append(level.first);
        rIndices.append(level.second);
        if (slash < 0)
        {
            break;
        }
        start = slash + 1;
    }
}

AbstractContainerXPath::LevelNameAndIndex
AbstractContainerXPath::SplitStringIntoLevelNameAndIndex(const QString& rLevel) const
{
    return ParseLevel(rLevel);
}

AbstractContainerXPath::LevelNameAndIndex AbstractContainerXPath::ParseLevel(QStringView level)
{
    // "b[2][3]" gives the name "b" and the piece "2][3]", which is cut to "2]" and then to "2", so
    // the index is 2. A missing "]" does no harm: "b[7" gives 7.
    const qsizetype open = level.indexOf(QLatin1Char('['));
    if (open < 0)
    {
        return LevelNameAndIndex(level.toString(), -1);
    }
    // the text up to the next "[" or the end, cut at its first "]"; anything after is ignored
    QStringView piece = level.mid(open + 1);
    const qsizetype nextOpen = piece.indexOf(QLatin1Char('['));
    if (nextOpen >= 0)
    {
        piece = piece.left(nextOpen);
    }
    const qsizetype close = piece.indexOf(QLatin1Char(']'));
    if (close >= 0)
    {
        piece = piece.left(close);
    }
    return LevelNameAndIndex(level.left(open).toString(), ReadIndex(piece));
}

unsigned int AbstractContainerXPath::GetNumLevels() const
{
    return static_cast<unsigned int>(mLevelNames.size());
}

bool AbstractContainerXPath::IsLastLevel(unsigned int level) const
{
    // Widened before adding, so that where qsizetype has 64 bits the largest level cannot wrap to
    // 0 and equal the size of an empty path.
    return static_cast<qsizetype>(level) + 1 == mLevelNames.size();
}

QString AbstractContainerXPath::GetLevelName(unsigned int level) const
{
    if (level >= GetNumLevels())
    {
        return QString();
    }
    const int index = mLevelIndices.at(level);
    if (index == -1)
    {
        return mLevelNames.at(level);
    }
    // The index is unpadded here, "b[2]", unlike in ToString.
    return mLevelNames.at(level) + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Reports a level without brackets as 0, the same answer as for "[0]" or a level out of range.
int AbstractContainerXPath::GetLevelNameIndex(unsigned int level) const
{
    if (level >= GetNumLevels() || mLevelIndices.at(level) == -1)
    {
        return 0;
    }
    return mLevelIndices.at(level);
}

AbstractContainerXPath::LevelNameAndIndex
AbstractContainerXPath::GetLevelNameAndIndex(unsigned int level) const
{
    if (level >= GetNumLevels())
    {
        return LevelNameAndIndex(QString(), 0);
    }
    return LevelNameAndIndex(mLevelNames.at(level), GetLevelNameIndex(level));
}

QString AbstractContainerXPath::ToString() const
{
    // Without levels the subtraction wraps to the largest unsigned value; the overload returns
    // early for an empty path before using it.
    return ToString(GetNumLevels() - 1);
}

QString AbstractContainerXPath::ToString(unsigned int lastLevel) const
{
    if (mLevelNames.isEmpty())
    {
        return QString();
    }
    QString text;
    // The 64-bit counter lets the loop end even when lastLevel is the largest unsigned value.
    // Levels past the end add a bare slash: "/a" up to level 3 gives "/a///".
    for (quint64 level = 0; level <= lastLevel; ++level)
    {
        text += QLatin1Char('/');
        if (level < GetNumLevels())
        {
            AppendCanonicalLevel(text, mLevelNames.at(level), mLevelIndices.at(level));
        }
    }
    return text;
}

void AbstractContainerXPath::AppendCanonicalLevel(QString& rText, const QString& rName, int index)
{
    rText += rName;
    if (index == -1)
    {
        return;
    }
    // ten characters, a minus sign in front of the zeros; written into a buffer and appended once
    char16_t digits[24];
    int length = 0;
    const bool negative = index < 0;
    // Negated in 64 bits because the smallest int has no positive int counterpart.
    quint64 magnitude = negative ? quint64(-qint64(index)) : quint64(index);
    char16_t reversed[24];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse below; the body runs once even
    // for 0. Index 3 becomes "[0000000003]" and -5 becomes "[-000000005]".
    do
    {
        reversed[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    digits[length++] = u'[';
    if (negative)
    {
        digits[length++] = u'-';
    }
    for (int pad = count + (negative ? 1 : 0); pad < 10; ++pad)
    {
        digits[length++] = u'0';
    }
    while (count > 0)
    {
        digits[length++] = reversed[--count];
    }
    digits[length++] = u']';
    rText.append(reinterpret_cast<const QChar*>(digits), length);
}

// The text becomes exactly one level: a slash in it stays in the name and is not split.
void AbstractContainerXPath::AddLevelName(const QString& rLevel)
{
    const LevelNameAndIndex level = SplitStringIntoLevelNameAndIndex(rLevel);
    mLevelNames.append(level.first);
    mLevelIndices.append(level.second);
}

void AbstractContainerXPath::PrependLevelName(const QString& rLevel)
{
    const LevelNameAndIndex level = SplitStringIntoLevelNameAndIndex(rLevel);
    mLevelNames.prepend(level.first);
    mLevelIndices.prepend(level.second);
}

// Stores the name unparsed, brackets included, and -1 as index means none.
void AbstractContainerXPath::SetLevel(unsigned int level, const QString& rName, int index)
{
    if (level >= GetNumLevels())
    {
        return;
    }
    mLevelNames[level] = rName;
    mLevelIndices[level] = index;
}

void AbstractContainerXPath::SetLevelName(unsigned int level, const QString& rLevel)
{
    if (level >= GetNumLevels())
    {
        return;
    }
    const LevelNameAndIndex parsed = SplitStringIntoLevelNameAndIndex(rLevel);
    mLevelNames[level] = parsed.first;
    mLevelIndices[level] = parsed.second;
}

bool AbstractContainerXPath::Matches(const AbstractContainerXPath& rOther, bool exact) const
{
    if (mLevelNames.size() != rOther.mLevelNames.size())
    {
        return false;
    }
    for (qsizetype level = 0; level < mLevelNames.size(); ++level)
    {
        const QString& name = mLevelNames.at(level);
        const QString& otherName = rOther.mLevelNames.at(level);
        // A wildcard on either side accepts the level whatever the indices, even with exact set.
        if (name == kWildcard || otherName == kWildcard)
        {
            continue;
        }
        if (name != otherName)
        {
            return false;
        }
        const int index = mLevelIndices.at(level);
        const int otherIndex = rOther.mLevelIndices.at(level);
        // A level without an index agrees with every index: "a" matches "a[3]", but with exact
        // "a[1]" does not match "a[3]".
        if (exact && index != -1 && otherIndex != -1 && index != otherIndex)
        {
            return false;
        }
    }
    return true;
}

} // namespace VyxCore
