#include "vyxcore/container/AbstractContainerXPath.h"

namespace VyxCore
{

namespace
{

const QString kWildcard = QStringLiteral("*");

// Surrounding blanks and a sign are accepted; anything else, or a value beyond 32 bits, is 0.
int ReadIndex(const QString& rText)
{
    bool ok = false;
    const int value = rText.trimmed().toInt(&ok, 10);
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
    const QString rest = rPath.startsWith(QLatin1Char('/')) ? rPath.mid(1) : rPath;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString& part : parts)
    {
        const LevelNameAndIndex level = SplitStringIntoLevelNameAndIndex(part);
        rNames.append(level.first);
        rIndices.append(level.second);
    }
}

AbstractContainerXPath::LevelNameAndIndex
AbstractContainerXPath::SplitStringIntoLevelNameAndIndex(const QString& rLevel) const
{
    const QStringList pieces = rLevel.split(QLatin1Char('['), Qt::KeepEmptyParts);
    if (pieces.size() == 1)
    {
        return LevelNameAndIndex(rLevel, -1);
    }
    const QString indexText = pieces.at(1).split(QLatin1Char(']'), Qt::KeepEmptyParts).first();
    return LevelNameAndIndex(pieces.first(), ReadIndex(indexText));
}

unsigned int AbstractContainerXPath::GetNumLevels() const
{
    return static_cast<unsigned int>(mLevelNames.size());
}

bool AbstractContainerXPath::IsLastLevel(unsigned int level) const
{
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
    return mLevelNames.at(level) + QStringLiteral("[%1]").arg(index);
}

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
    return ToString(GetNumLevels() - 1);
}

QString AbstractContainerXPath::ToString(unsigned int lastLevel) const
{
    if (mLevelNames.isEmpty())
    {
        return QString();
    }
    QString text;
    for (quint64 level = 0; level <= lastLevel; ++level)
    {
        text += QLatin1Char('/');
        if (level >= GetNumLevels())
        {
            continue;
        }
        text += mLevelNames.at(level);
        const int index = mLevelIndices.at(level);
        if (index != -1)
        {
            // ten characters, a minus sign in front of the zeros
            const QString digits = QString::number(qAbs(qint64(index)));
            const QString sign = index < 0 ? QStringLiteral("-") : QString();
            text += QLatin1Char('[') + sign + digits.rightJustified(10 - sign.size(), QLatin1Char('0')) +
                    QLatin1Char(']');
        }
    }
    return text;
}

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
        if (exact && index != -1 && otherIndex != -1 && index != otherIndex)
        {
            return false;
        }
    }
    return true;
}

} // namespace VyxCore
