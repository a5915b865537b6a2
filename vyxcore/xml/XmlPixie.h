#pragma once

#include <map>
#include <string>

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// Cursor through which records write typed, named values below a DOM element and read them
// back: each value is a child element or an attribute of the current container, and the
// caller enters and leaves nested containers. Built for writing or for reading; the mode never
// changes. The document must outlive the cursor.
class SONDREL_EXPORT XmlPixie
{
public:
    // Fixed underlying type: any value but StorageElement stores an attribute.
    enum StorageType : int
    {
        StorageElement = 0,  // a child element named after the value, the value as its text
        StorageAttribute = 1 // an attribute of the current container (any value but 0)
    };

    // Writes into the element's owner document.
    explicit XmlPixie(QDomElement& element);
    // Reads only.
    explicit XmlPixie(const QDomElement& element);

    bool IsValidForRead() const { return mValidForRead; }
    bool IsValidForWrite() const { return mValidForWrite; }

    // Writing: always appends a new child container. Reading: the next sibling of that name
    // after the container last left when it had that name, else the first child of that name;
    // false when there is none. A write cursor refuses a name as the inserts do; until the
    // matching LeaveContainer it then writes nothing.
    bool EnterContainer(const char* name);
    // The element the cursor was built on is never left.
    void LeaveContainer();

    // Inserts answer false and write nothing on a cursor that is not valid for writing, inside
    // a refused container, and for a name that a reader would not give back (see
    // XmlText::ReaderTakesName) or, as an attribute, that ends in ".escaped" like the marks of
    // escaped texts; a refused name is logged. Every text comes back from the reads exactly
    // (see XmlText): texts that plain XML would lose are written escaped and marked, byte
    // strings that are not UTF-8 keep their bytes.
    bool InsertValue(const char* name, int value, StorageType storage);
    bool InsertValue(const char* name, double value, StorageType storage);
    bool InsertValue(const char* name, bool value, StorageType storage);
    bool InsertValue(const char* name, const std::string& value, StorageType storage);
    bool InsertValue(const char* name, const QString& value, StorageType storage);
    bool InsertUIntValue(const char* name, unsigned int value, StorageType storage);
    bool InsertLongLongValue(const char* name, long long value, StorageType storage);
    // Moves the element with its subtree, also out of another document, to the end of the
    // current container.
    bool InsertElement(const QDomElement& element);

    // A missing name or a text that does not convert gives the default; so does every read on
    // a cursor valid for neither mode.
    int ReadValue(const char* name, int defaultValue, StorageType storage) const;
    double ReadValue(const char* name, double defaultValue, StorageType storage) const;
    bool ReadValue(const char* name, bool defaultValue, StorageType storage) const;
    std::string ReadValue(const char* name, const std::string& defaultValue, StorageType storage) const;
    QString ReadValue(const char* name, const QString& defaultValue, StorageType storage) const;
    unsigned int ReadUIntValue(const char* name, unsigned int defaultValue, StorageType storage) const;
    long long ReadLongLongValue(const char* name, long long defaultValue, StorageType storage) const;
    QDomElement ReadElement(const char* name, const QDomElement& defaultElement) const;
    // One step over the current container's children of that name: start with previous equal
    // to end and feed each answer back until the answer is end.
    QDomElement ReadSiblingElements(const char* name, const QDomElement& end,
                                    const QDomElement& previous) const;
    // Tag to text of every child element; the first of several with one tag wins.
    std::map<std::string, std::string> ReadChildMap() const;

private:
    bool Insert(const char* name, const QString& text, StorageType storage);
    // Whether a write may go on: valid for writing, outside a refused container.
    bool Writes() const { return mValidForWrite && mRefusedDepth == 0; }
    bool Find(const char* name, StorageType storage, QString& text) const;

    QDomDocument mDocument;
    QList<QDomElement> mContainers;
    QDomElement mLastLeft;
    bool mValidForRead = false;
    bool mValidForWrite = false;
    // containers entered since a refused one, itself included
    int mRefusedDepth = 0;
};

} // namespace VyxCore
