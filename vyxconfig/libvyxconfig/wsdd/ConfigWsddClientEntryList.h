#pragma once

#include <QDomElement>
#include <QList>
#include <QString>

#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClientEntry.h"

class QSettings;

namespace VyxConfig
{

// A named list of shared entries; the name names its INI array and its XML element.
class ConfigWsddClientEntryList
{
public:
    explicit ConfigWsddClientEntryList(const QString& name);

    void ToQSettings(QSettings& settings) const;
    // Empties the list first.
    void FromQSettings(QSettings& settings);
    void ToXml(QDomElement& parent) const;
    // Empties the list first; reads the first child element named after the list.
    void FromXml(const QDomElement& parent);

    // Same name, same length and equal fields position by position.
    bool IsValidCopy(const ConfigWsddClientEntryList& other) const;

    // An empty pointer is not added.
    void Append(const ConfigWsddClientEntryPtr& entry);
    void Clear();

    const QList<ConfigWsddClientEntryPtr>& GetEntries() const { return mEntries; }
    const QString& GetName() const { return mName; }

private:
    QList<ConfigWsddClientEntryPtr> mEntries;
    QString mName;
};

} // namespace VyxConfig
