/*
 * Saves and loads a named list of entries as a settings array or as an XML element, while each
 * entry writes and reads its own fields. Both loading methods empty the list before they look at
 * the source, so an absent array or element leaves it empty. Loading from settings measures the
 * array by its numbered groups first and then reads no further than the smaller of that and the
 * stored size.
 */
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClientEntryList.h"

#include <algorithm>

#include <QSettings>
#include <QStringList>

namespace VyxConfig
{

namespace
{

// The entries an array can hold: its size, but never beyond the last index that is present,
// so a damaged size key cannot make millions of empty entries.
int readableArraySize(QSettings& settings, const QString& name)
{
    settings.beginGroup(name);
    int last = 0;
    const QStringList groups = settings.childGroups();
    for (const QString& group : groups)
    {
        bool ok = false;
        const int index = group.toInt(&ok);
        // The "size" key is no group, so it never gets here; a name that is no number is passed
        // over.
        if (ok)
        {
            last = std::max(last, index);
        }
    }
    settings.endGroup();
    return last;
}

} // namespace

ConfigWsddClientEntryList::ConfigWsddClientEntryList(const QString& name) : mName(name) {}

void ConfigWsddClientEntryList::ToQSettings(QSettings& settings) const
{
    settings.beginWriteArray(mName, mEntries.size());
    for (int i = 0; i < mEntries.size(); ++i)
    {
        // Index 0 is stored as group "1", so the highest group number found on loading is already
        // a count.
        settings.setArrayIndex(i);
        mEntries.at(i)->ToQSettings(settings);
    }
    settings.endArray();
}

void ConfigWsddClientEntryList::FromQSettings(QSettings& settings)
{
    mEntries.clear();
    const int present = readableArraySize(settings, mName);
    // The measuring has closed its group by now, which matters because the array name is resolved
    // against the current group.
    const int size = std::min(settings.beginReadArray(mName), present);
    for (int i = 0; i < size; ++i)
    {
        settings.setArrayIndex(i);
        auto entry = std::make_shared<ConfigWsddClientEntry>();
        entry->FromQSettings(settings);
        mEntries.append(entry);
    }
    settings.endArray();
}

void ConfigWsddClientEntryList::ToXml(QDomElement& parent) const
{
    QDomElement list = parent.ownerDocument().createElement(mName);
    for (const ConfigWsddClientEntryPtr& entry : mEntries)
    {
        entry->ToXml(list);
    }
    // An empty list still leaves its element in the document.
    parent.appendChild(list);
}

void ConfigWsddClientEntryList::FromXml(const QDomElement& parent)
{
    mEntries.clear();
    // Without such an element this is a null element, and the loop ends before its first step.
    const QDomElement list = parent.firstChildElement(mName);
    // From the first "entry" on, every following element counts, whatever its name.
    for (QDomElement element = list.firstChildElement(QStringLiteral("entry")); !element.isNull();
         element = element.nextSiblingElement())
    {
        auto entry = std::make_shared<ConfigWsddClientEntry>();
        entry->FromXml(element);
        mEntries.append(entry);
    }
}

bool ConfigWsddClientEntryList::IsValidCopy(const ConfigWsddClientEntryList& other) const
{
    if (mName != other.mName || mEntries.size() != other.mEntries.size())
    {
        return false;
    }
    for (int i = 0; i < mEntries.size(); ++i)
    {
        const ConfigWsddClientEntry& a = *mEntries.at(i);
        const ConfigWsddClientEntry& b = *other.mEntries.at(i);
        if (a.GetIP() != b.GetIP() || a.GetPort() != b.GetPort() || a.GetType() != b.GetType() ||
            a.GetDornikIP() != b.GetDornikIP())
        {
            return false;
        }
    }
    return true;
}

void ConfigWsddClientEntryList::Append(const ConfigWsddClientEntryPtr& entry)
{
    if (entry)
    {
        mEntries.append(entry);
    }
}

void ConfigWsddClientEntryList::Clear()
{
    mEntries.clear();
}

} // namespace VyxConfig
