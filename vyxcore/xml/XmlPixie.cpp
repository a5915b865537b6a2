/*
 * Writes and reads named values in a QDom tree through a cursor, a stack of elements whose last
 * entry is the current container. EnterContainer and LeaveContainer move the cursor. The
 * InsertValue family turns values into text and passes it to Insert, while the ReadValue family
 * fetches text through Find and falls back to the caller's default. Both sides leave escaping to
 * XmlText, so they must change together.
 */
#include "vyxcore/xml/XmlPixie.h"

#include <QDomNode>
#include <QDomText>

#include "vyxcore/base/LogRecord.h"
#include "vyxcore/xml/XmlText.h"

namespace VyxCore
{

namespace
{
QString Name(const char* name)
{
    return QString::fromLatin1(name);
}

// Whether a write of the name could be read back under it: a name a reader takes, and for an
// attribute none that a mark of an escaped text uses. Refusals are logged.
bool Writable(const char* name, XmlPixie::StorageType storage)
{
    // For an attribute x, the name x plus this suffix is reserved for the mark of its escaped
    // text; a value stored there could be taken for a mark. Element names may end this way.
    static const QString markSuffix = QLatin1Char('.') + XmlText::EscapedMarker();
    const QString text = Name(name);
    const bool attribute = storage != XmlPixie::StorageElement;
    if (XmlText::ReaderTakesName(text) && !(attribute && text.endsWith(markSuffix)))
    {
        return true;
    }
    VYX_LOG(2, 0, "XmlPixie",
            QStringLiteral("Refused to write %1 \"%2\": it could not be read back")
                .arg(attribute ? QStringLiteral("the attribute") : QStringLiteral("the element"),
                     XmlText::Escaped(text)));
    return false;
}

// Reads a number with one of QString's conversions; the default when it fails.
template <class T, class Convert> T Number(bool found, const QString& text, T defaultValue, Convert convert)
{
    if (!found)
    {
        return defaultValue;
    }
    // The whole text must convert and fit the type: for an int, both 12x and 3000000000 give the
    // default, not 12 or a cut-off number.
    bool ok = false;
    const T value = convert(text, &ok);
    return ok ? value : defaultValue;
}
} // namespace

// Overload choice sets the direction: a plain variable lands here and becomes a writer, so a
// caller that wants to read must pass a const element or a temporary. A null element leaves the
// stack empty, and reads then give their defaults.
XmlPixie::XmlPixie(QDomElement& element)
{
    if (element.isNull())
    {
        return;
    }
    mDocument = element.ownerDocument();
    if (!mDocument.isNull())
    {
        mContainers.append(element);
        mValidForWrite = true;
    }
}

XmlPixie::XmlPixie(const QDomElement& element)
{
    if (!element.isNull())
    {
        mContainers.append(element);
        mValidForRead = true;
    }
}

// A writer creates a new child even if one of that name exists. A reader walks: with two children
// named a, entering and leaving twice visits both, and a third call returns false with the cursor
// unmoved. Entering and leaving another tag in between restarts at the first.
bool XmlPixie::EnterContainer(const char* name)
{
    if (mValidForWrite)
    {
        if (mRefusedDepth > 0 || !Writable(name, StorageElement))
        {
            // A refused level is counted instead of pushed, so a writer must call LeaveContainer
            // for it too. Until then deeper levels are refused as well, without checking or
            // logging their names.
            ++mRefusedDepth;
            return false;
        }
        QDomElement container = mDocument.createElement(Name(name));
        mContainers.last().appendChild(container);
        mContainers.append(container);
        return true;
    }
    if (mValidForRead)
    {
        const QString tag = Name(name);
        const QDomElement candidate = !mLastLeft.isNull() && mLastLeft.tagName() == tag
                                          ? mLastLeft.nextSiblingElement(tag)
                                          : mContainers.last().firstChildElement(tag);
        if (!candidate.isNull())
        {
            mContainers.append(candidate);
            return true;
        }
    }
    // Nothing was pushed or counted, so a reader must not call LeaveContainer after this; it would
    // leave the parent.
    return false;
}

void XmlPixie::LeaveContainer()
{
    // Refused levels were entered last, so they are left first: with a real level, a refused one
    // and another inside it, two calls bring the count from 2 to 0 and the third leaves the real
    // level.
    if (mRefusedDepth > 0)
    {
        --mRefusedDepth;
    }
    else if (mContainers.size() > 1)
    {
        // The first container is kept, so a surplus call does nothing. The element left is
        // remembered as the place from which EnterContainer looks for the next sibling.
        mLastLeft = mContainers.takeLast();
    }
}

bool XmlPixie::Insert(const char* name, const QString& text, StorageType storage)
{
    // A read cursor has no document to create nodes in, and an invalid one no container.
    if (!Writes() || !Writable(name, storage))
    {
        return false;
    }
    QDomElement& current = mContainers.last();
    // texts that plain XML would lose or not parse are written escaped and marked
    if (storage != StorageElement)
    {
        XmlText::SetAttributeText(current, Name(name), text);
        return true;
    }
    QDomElement element = mDocument.createElement(Name(name));
    XmlText::SetElementText(element, text);
    // Elements are appended without replacing any: writing a name twice makes two siblings, of
    // which ReadValue gives the first.
    current.appendChild(element);
    return true;
}

bool XmlPixie::InsertValue(const char* name, int value, StorageType storage)
{
    return Insert(name, QString::number(value), storage);
}

bool XmlPixie::InsertValue(const char* name, double value, StorageType storage)
{
    // Sixteen significant digits write 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    // A value that needs the seventeenth is rounded: 0.1 + 0.2 is written as 0.3.
    return Insert(name, QString::number(value, 'g', 16), storage);
}

bool XmlPixie::InsertValue(const char* name, bool value, StorageType storage)
{
    return Insert(name, value ? QStringLiteral("true") : QStringLiteral("false"), storage);
}

bool XmlPixie::InsertValue(const char* name, const std::string& value, StorageType storage)
{
    return Insert(name, XmlText::FromBytes(value), storage);
}

bool XmlPixie::InsertValue(const char* name, const QString& value, StorageType storage)
{
    return Insert(name, value, storage);
}

bool XmlPixie::InsertUIntValue(const char* name, unsigned int value, StorageType storage)
{
    return Insert(name, QString::number(value), storage);
}

bool XmlPixie::InsertLongLongValue(const char* name, long long value, StorageType storage)
{
    return Insert(name, QString::number(value), storage);
}

// The caller's handle still refers to the moved node, so later changes through it show in this
// tree, and passing the same element twice doesn't duplicate it.
bool XmlPixie::InsertElement(const QDomElement& element)
{
    if (!Writes())
    {
        return false;
    }
    // appendChild takes the node out of its parent, also across documents.
    QDomElement moved = element;
    mContainers.last().appendChild(moved);
    return true;
}

// Returns false and leaves text alone when the name is missing. A name that is present with empty
// text counts as found, so string reads return the empty text while number reads fail to convert
// it and give the default. Only a container is required, so a writer can read back what it wrote.
bool XmlPixie::Find(const char* name, StorageType storage, QString& text) const
{
    if (mContainers.isEmpty())
    {
        return false;
    }
    const QDomElement& current = mContainers.last();
    if (storage != StorageElement)
    {
        if (!current.hasAttribute(Name(name)))
        {
            return false;
        }
        text = XmlText::AttributeText(current, Name(name));
        return true;
    }
    const QDomElement element = current.firstChildElement(Name(name));
    if (element.isNull())
    {
        return false;
    }
    text = XmlText::ElementText(element);
    return true;
}

int XmlPixie::ReadValue(const char* name, int defaultValue, StorageType storage) const
{
    QString text;
    const bool found = Find(name, storage, text);
    return Number(found, text, defaultValue, [](const QString& t, bool* ok) { return t.toInt(ok, 10); });
}

double XmlPixie::ReadValue(const char* name, double defaultValue, StorageType storage) const
{
    QString text;
    const bool found = Find(name, storage, text);
    return Number(found, text, defaultValue, [](const QString& t, bool* ok) { return t.toDouble(ok); });
}

bool XmlPixie::ReadValue(const char* name, bool defaultValue, StorageType storage) const
{
    QString text;
    if (!Find(name, storage, text))
    {
        return defaultValue;
    }
    // The match is exact and mirrors what InsertValue writes: 1 or True gives the default.
    if (text == QLatin1String("true"))
    {
        return true;
    }
    if (text == QLatin1String("false"))
    {
        return false;
    }
    return defaultValue;
}

std::string XmlPixie::ReadValue(const char* name, const std::string& defaultValue, StorageType storage) const
{
    QString text;
    return Find(name, storage, text) ? XmlText::Bytes(text) : defaultValue;
}

QString XmlPixie::ReadValue(const char* name, const QString& defaultValue, StorageType storage) const
{
    QString text;
    return Find(name, storage, text) ? text : defaultValue;
}

unsigned int XmlPixie::ReadUIntValue(const char* name, unsigned int defaultValue, StorageType storage) const
{
    QString text;
    const bool found = Find(name, storage, text);
    return Number(found, text, defaultValue, [](const QString& t, bool* ok) { return t.toUInt(ok, 10); });
}

long long XmlPixie::ReadLongLongValue(const char* name, long long defaultValue, StorageType storage) const
{
    QString text;
    const bool found = Find(name, storage, text);
    return Number(found, text, defaultValue,
                  [](const QString& t, bool* ok) { return static_cast<long long>(t.toLongLong(ok, 10)); });
}

QDomElement XmlPixie::ReadElement(const char* name, const QDomElement& defaultElement) const
{
    if (mContainers.isEmpty())
    {
        return defaultElement;
    }
    const QDomElement element = mContainers.last().firstChildElement(Name(name));
    // The handle shares its node with the tree, so changes through it change the document; the
    // cursor stays where it is.
    return element.isNull() ? defaultElement : element;
}

// Made for a loop: pass end as previous to get the first match, then pass each result back until
// end is returned. Passing end once more starts over.
QDomElement XmlPixie::ReadSiblingElements(const char* name, const QDomElement& end,
                                          const QDomElement& previous) const
{
    if (mContainers.isEmpty())
    {
        return end;
    }
    // Two null elements count as the same node.
    const QDomElement candidate = previous == end ? mContainers.last().firstChildElement(Name(name))
                                                  : previous.nextSiblingElement(Name(name));
    return candidate.isNull() ? end : candidate;
}

std::map<std::string, std::string> XmlPixie::ReadChildMap() const
{
    std::map<std::string, std::string> children;
    if (mContainers.isEmpty())
    {
        return children;
    }
    for (QDomNode node = mContainers.last().firstChild(); !node.isNull(); node = node.nextSibling())
    {
        if (node.isElement())
        {
            const QDomElement element = node.toElement();
            // On a repeated tag emplace keeps the first entry, which matches what ReadValue finds.
            children.emplace(element.tagName().toUtf8().toStdString(),
                             XmlText::Bytes(XmlText::ElementText(element)));
        }
    }
    return children;
}

} // namespace VyxCore
