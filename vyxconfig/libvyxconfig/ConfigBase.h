#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "zanderlin/source/SondrelExport.h"

class QSettings;

namespace VyxConfig
{

// Base of every settings object: it knows its product, reads and writes itself from and to
// an INI store and as one "category" element of the shared settings XML document, and
// copies itself. Settings objects are deleted through ConfigBase pointers.
//
// The document: <config type="result|query"><category type="name">...</category>...</config>
class SONDREL_EXPORT ConfigBase
{
public:
    static const char* const pTagConfig;
    static const char* const pTagCategory;
    static const char* const pTagResult;
    static const char* const pTagQuery;
    static const char* const pTagType;
    static const char* const pTagValue;

    ConfigBase();
    explicit ConfigBase(ConfigPath::eConfigProduct product);
    ConfigBase(const ConfigBase& other);
    ConfigBase& operator=(const ConfigBase& other);
    virtual ~ConfigBase();

    // Work inside whatever group the caller opened and leave it as they found it.
    virtual void ReadConfigFromQSetting(QSettings& settings) = 0;
    virtual void WriteConfigToQSetting(QSettings& settings) const = 0;
    // toXml appends a category (CreateElement); fromXml answers false, leaving the object
    // unchanged, when FindElement finds none.
    virtual void toXml(QDomDocument& document) const = 0;
    virtual bool fromXml(const QDomDocument& document) = 0;
    virtual QString GetConfigName() const = 0;
    // New objects allocated without throwing: null when memory is short.
    virtual ConfigBase* Clone() const = 0;
    virtual ConfigBase* ShallowClone() const = 0;

    virtual void SetProductType(ConfigPath::eConfigProduct product);
    virtual ConfigPath::eConfigProduct GetProductType() const;

    // Appends a new category for the name below the document's root, creating the root
    // ("config" of type "query" or "result") when the document has none. An existing root
    // is kept as it is.
    QDomElement CreateElement(const QString& name, QDomDocument& document, bool query) const;
    // The first category of the name directly below a "config" root of type "result";
    // a null element when there is none.
    QDomElement FindElement(const QString& name, const QDomDocument& document) const;

private:
    ConfigPath::eConfigProduct mProductType;
};

} // namespace VyxConfig
