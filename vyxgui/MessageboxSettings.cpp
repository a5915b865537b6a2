// The message box's answer lists as an XML file.

#include "vyxgui/Messagebox.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace VyxGui
{
namespace
{
const char kRootTag[] = "MESSAGES";
const char kHideTag[] = "HIDE";
const char kAutoSelectTag[] = "AUTOSELECT";
const char kHashAttribute[] = "hash";
const char kButtonAttribute[] = "button";
} // namespace

// Returns false with doc untouched when both lists are empty, which SaveSettings takes as nothing
// to write. Otherwise doc should come in empty, since a document holds just one root element.
bool Messagebox::CreateDomDocument(QDomDocument& doc)
{
    const QList<quint32>& hidden = GetHideList();
    const QMap<quint32, int>& remembered = GetAutoSelectList();
    if (hidden.isEmpty() && remembered.isEmpty())
    {
        return false;
    }
    QDomElement root = doc.createElement(QString::fromLatin1(kRootTag));
    doc.appendChild(root);
    for (quint32 hash : hidden)
    {
        QDomElement element = doc.createElement(QString::fromLatin1(kHideTag));
        // Written as decimal text, the base that toUInt assumes when ExtractDomDocument reads it
        // back.
        element.setAttribute(QString::fromLatin1(kHashAttribute), QString::number(hash));
        root.appendChild(element);
    }
    for (QMap<quint32, int>::const_iterator it = remembered.constBegin(); it != remembered.constEnd(); ++it)
    {
        QDomElement element = doc.createElement(QString::fromLatin1(kAutoSelectTag));
        element.setAttribute(QString::fromLatin1(kHashAttribute), QString::number(it.key()));
        element.setAttribute(QString::fromLatin1(kButtonAttribute), QString::number(it.value()));
        root.appendChild(element);
    }
    return true;
}

// A relative name is resolved against the current directory. Missing parent folders are created
// too, and false means the folder could not be made.
bool Messagebox::CheckDirectory(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir(folder).exists())
    {
        return true;
    }
    return QDir().mkpath(folder);
}

void Messagebox::SaveSettings(const QString& fileName)
{
    QDomDocument doc;
    // The order matters: the folder is created only once there is something to put in it.
    if (!CreateDomDocument(doc) || !CheckDirectory(fileName))
    {
        return;
    }
    // Written aside and renamed over the old file only when complete, so a failed write never
    // leaves a truncated file behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    {
        return;
    }
    QTextStream stream(&file);
    stream << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" << '\n' << doc.toString(4);
    // The stream keeps its own buffer, so the text must reach the file before commit puts it in
    // place.
    stream.flush();
    file.commit();
}

void Messagebox::LoadSettings(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened leaves the lists in memory as they are, while one that does not
    // parse empties them through the blank document below.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        return;
    }
    QDomDocument doc;
    if (!doc.setContent(&file))
    {
        doc = QDomDocument();
    }
    ExtractDomDocument(doc);
    file.close();
}

// Replaces the lists instead of merging into them. Without a root of the expected name, root is
// null, both loops end at once and the lists stay empty.
void Messagebox::ExtractDomDocument(const QDomDocument& doc)
{
    ResetSettings();
    const QDomElement root = doc.firstChildElement(QString::fromLatin1(kRootTag));
    for (QDomElement e = root.firstChildElement(QString::fromLatin1(kHideTag)); !e.isNull();
         e = e.nextSiblingElement(QString::fromLatin1(kHideTag)))
    {
        GetHideList().append(e.attribute(QString::fromLatin1(kHashAttribute)).toUInt());
    }
    for (QDomElement e = root.firstChildElement(QString::fromLatin1(kAutoSelectTag)); !e.isNull();
         e = e.nextSiblingElement(QString::fromLatin1(kAutoSelectTag)))
    {
        // A repeated hash overwrites the earlier entry: elements for hash 7 with button 3 and then
        // button 4 leave 7 mapped to 4.
        GetAutoSelectList().insert(e.attribute(QString::fromLatin1(kHashAttribute)).toUInt(),
                                   e.attribute(QString::fromLatin1(kButtonAttribute)).toInt());
    }
}

void Messagebox::ResetSettings()
{
    GetHideList().clear();
    GetAutoSelectList().clear();
}

} // namespace VyxGui
