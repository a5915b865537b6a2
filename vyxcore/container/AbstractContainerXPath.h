#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace VyxCore
{

// A parsed atom path: slash-separated levels, each a name with an optional index among
// same-named siblings ("/a/b[2]/c"). Prints back in the canonical form with indices padded to ten
// characters, which keys and orders the container's matches. "*" as a name matches any level.
class AbstractContainerXPath
{
public:
    typedef QPair<QString, int> LevelNameAndIndex;

    AbstractContainerXPath() = default;
    explicit AbstractContainerXPath(const QString& rPath);

    void FromString(const QString& rPath);
    void SplitIntoLevelNames(const QString& rPath, QStringList& rNames, QList<int>& rIndices) const;
    LevelNameAndIndex SplitStringIntoLevelNameAndIndex(const QString& rLevel) const;

    unsigned int GetNumLevels() const;
    bool IsLastLevel(unsigned int level) const;
    // "b[2]" or "c"; empty outside the path.
    QString GetLevelName(unsigned int level) const;
    // 0 for a level without index or outside the path.
    int GetLevelNameIndex(unsigned int level) const;
    LevelNameAndIndex GetLevelNameAndIndex(unsigned int level) const;
    // The parsed parts of a level inside the path, without building texts: the name, and the
    // index or -1 for a level without one.
    const QString& LevelName(unsigned int level) const { return mLevelNames.at(level); }
    int LevelIndex(unsigned int level) const { return mLevelIndices.at(level); }

    QString ToString() const;
    // The canonical text of levels 0 to lastLevel, both inclusive.
    QString ToString(unsigned int lastLevel) const;

    void AddLevelName(const QString& rLevel);
    void PrependLevelName(const QString& rLevel);
    void SetLevelName(unsigned int level, const QString& rLevel);
    // The same with name and index given apart, for walks that know both.
    void SetLevel(unsigned int level, const QString& rName, int index);

    // Appends one level's canonical form: the name and, with an index, the index padded to ten
    // characters in brackets.
    static void AppendCanonicalLevel(QString& rText, const QString& rName, int index);

    // Level by level; "*" on either side matches any level; in exact mode indices present on both
    // sides must be equal.
    bool Matches(const AbstractContainerXPath& rOther, bool exact) const;
    bool MatchesStructurally(const AbstractContainerXPath& rOther) const { return Matches(rOther, false); }
    bool MatchesExactly(const AbstractContainerXPath& rOther) const { return Matches(rOther, true); }

private:
    static LevelNameAndIndex ParseLevel(QStringView level);

    QStringList mLevelNames;
    QList<int> mLevelIndices;
};

} // namespace VyxCore
