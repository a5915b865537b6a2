#pragma once

#include "vyxcore/codec/CodecConfig.h"

#include <QDomDocument>
#include <QMap>

namespace VyxTest
{

// Every setting of a set as "group/key" (effects as "effects/effect/key") to its text, read back
// from the set's XML form, so a test can state exactly what a set holds.
inline QMap<QString, QString> Settings(const VyxCore::CodecConfig& rConfig)
{
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    document.appendChild(root);
    rConfig.ToXml(root);

    QMap<QString, QString> settings;
    for (QDomElement group = root.firstChildElement(); !group.isNull(); group = group.nextSiblingElement())
    {
        for (QDomElement key = group.firstChildElement(); !key.isNull(); key = key.nextSiblingElement())
        {
            if (group.tagName() == "effects")
            {
                for (QDomElement inner = key.firstChildElement(); !inner.isNull();
                     inner = inner.nextSiblingElement())
                {
                    settings.insert("effects/" + key.tagName() + "/" + inner.tagName(), inner.text());
                }
            }
            else
            {
                settings.insert(group.tagName() + "/" + key.tagName(), key.text());
            }
        }
    }
    return settings;
}

// ToXml, then FromXml into a fresh set of the same codec.
template <typename Config> Config RoundTrip(const Config& rConfig)
{
    QDomDocument document;
    QDomElement root = document.createElement("codec");
    document.appendChild(root);
    rConfig.ToXml(root);
    Config copy;
    copy.FromXml(root, Config());
    return copy;
}

} // namespace VyxTest
