#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QDomElement;

namespace VyxCore
{

// The settings of one encoder as texts under byte-string keys, in three groups: named effect
// groups, the flat options that make up the encoder's option string, and further values kept
// with the set. Derived classes add typed accessors, value lists, ranges and defaults on top of
// the same storage. A plain value object: copies share their maps until the first write.
class CodecConfig
{
public:
    // One entry of a parameter's value list: the stored value and its display text.
    template <typename T> class ValueItemTemplate
    {
    public:
        ValueItemTemplate() : value() {}
        ValueItemTemplate(T rValue, const QString& rText) : value(rValue), text(rText) {}

        T value;
        QString text;
    };

    typedef QList<ValueItemTemplate<int>> ValueList;
    // Minimum first, then maximum.
    typedef QPair<int, int> Range;
    typedef QMap<QByteArray, QString> KeyMap;

    CodecConfig();
    CodecConfig(const CodecConfig& rOther);
    CodecConfig& operator=(const CodecConfig& rOther);
    virtual ~CodecConfig();

    // Writes the set into the given element as the children "effects", "options" and
    // "additionals"; nothing when the element or its document is null.
    virtual void ToXml(QDomElement& rElement) const;
    // Applies DefaultData with the given defaults, then reads the element over them.
    virtual void FromXml(const QDomElement& rElement, const CodecConfig& rDefault);
    // Becomes a copy of the given set when it is of the same codec, else the codec's defaults.
    virtual void DefaultData(const CodecConfig* pDefault) = 0;

    // Options, effects and values compared in that order; the classes are not compared.
    bool operator==(const CodecConfig& rOther) const;
    bool operator!=(const CodecConfig& rOther) const { return !(*this == rOther); }

    void Clear();

    // The setters store only keys (and effect names) that the XML form can carry: element
    // names that a reader gives back as written. Any other key answers false and stores nothing.
    bool SetEffectValue(const QByteArray& rEffect, const QByteArray& rKey, const QString& rValue);
    QString GetEffectValue(const QByteArray& rEffect, const QByteArray& rKey) const;
    bool SetOptionValue(const QByteArray& rKey, const QString& rValue);
    QString GetOptionValue(const QByteArray& rKey) const;
    bool SetValue(const QByteArray& rKey, const QString& rValue);
    QString GetValue(const QByteArray& rKey) const;

    // The value when the list holds it, else the first item's value; -1 for an empty list.
    static int ValidateList(const ValueList& rList, int value);
    // Appends <name>text</name> to the parent; false (nothing stored) when the parent or its
    // document is null or the name is not one that a reader gives back as written. A text that
    // XML 1.0 cannot hold, or that a parser would drop (blanks only), is written escaped="1" with
    // its troublesome UTF-16 units as "\uXXXX" and backslashes doubled; FromXml reads it back
    // as it was.
    static bool SetXmlTextElement(QDomElement& rParent, const QString& rName, const QString& rText);

    // "key=value,..." over the options in key order, values escaped for the encoder back end.
    QByteArray BuildOrloOption() const;
    // The same over one effect group; empty when the effect does not exist.
    QByteArray BuildOrloEffectOption(const QByteArray& rEffect) const;

protected:
    // Accessor family shared by the codecs: integers read as base-10 text (0 when missing or
    // unreadable), list-bound and range-bound writes, plain decimal writes.
    int GetIntOption(const QByteArray& rKey) const;
    void RemoveOptionValue(const QByteArray& rKey);
    void SetIntOption(const QByteArray& rKey, int value);
    void SetListOption(const QByteArray& rKey, const ValueList& rList, int value);
    void SetRangeOption(const QByteArray& rKey, const Range& rRange, int value);
    static int ClampToRange(const Range& rRange, int value);

private:
    QMap<QByteArray, KeyMap> mEffects;
    KeyMap mOptions;
    KeyMap mValues;
};

} // namespace VyxCore
