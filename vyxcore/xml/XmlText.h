#pragma once

#include <string>

#include <QDomElement>
#include <QString>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The one rule by which saved documents hold texts so that a reader gives them back exactly.
// A text that XML 1.0 cannot hold (control characters, U+FFFE, U+FFFF, unpaired surrogates), or
// that a reader would drop (an element text of blanks only, Unicode blanks included), is written
// in an escaped form, marked: its troublesome UTF-16 units as "\uXXXX", backslashes doubled.
// Every other text is written as it stands, as before, so earlier files read the same.
class SONDREL_EXPORT XmlText
{
public:
    // The attribute "escaped"="1" marks an element whose text is escaped; an attribute value is
    // marked by a sibling attribute of its name followed by ".escaped".
    static const QString& EscapedMarker();

    // Whether plain text would not come back from an element (or, for attributes, which keep
    // blanks, from an attribute).
    static bool NeedsEscapedForm(const QString& text);
    static bool NeedsEscapedAttribute(const QString& text);
    static QString Escaped(const QString& text);
    // The reverse of Escaped: "\\" and "\u" before exactly four hex digits; any other backslash
    // stays as it is.
    static QString Unescaped(const QString& text);

    // Appends a text node to the element, escaped and marked where needed.
    static void SetElementText(QDomElement& element, const QString& text);
    static QString ElementText(const QDomElement& element);
    // Sets the attribute, escaped and marked where needed; an earlier mark goes.
    static void SetAttributeText(QDomElement& element, const QString& name, const QString& text);
    static QString AttributeText(const QDomElement& element, const QString& name);

    // Whether a reader (without namespace processing, as QDomDocument reads by default) gives an
    // element of this name back under the same name; another name makes the whole document
    // unreadable. Attribute names are held to the same rule, which is XML's.
    static bool ReaderTakesName(const QString& name);

    // Bytes taken as UTF-8 without losing any: a leading U+FEFF stays, and each byte that is
    // not part of well-formed UTF-8 becomes U+DC80 to U+DCFF, which Bytes turns back into it.
    static QString FromBytes(const std::string& bytes);
    static std::string Bytes(const QString& text);
};

} // namespace VyxCore
