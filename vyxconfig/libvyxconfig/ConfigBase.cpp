/*
 * Holds the product a settings object belongs to and does the XML work that derived classes share.
 * A derived toXml obtains its category from CreateElement and fills it; fromXml looks the category
 * up again with FindElement. The two meet in the root's type attribute, since the lookup accepts
 * just "result" roots.
 */
#include "vyxconfig/libvyxconfig/ConfigBase.h"

namespace VyxConfig
{

const char* const ConfigBase::pTagConfig = "config";
const char* const ConfigBase::pTagCategory = "category";
const char* const ConfigBase::pTagResult = "result";
const char* const ConfigBase::pTagQuery = "query";
const char* const ConfigBase::pTagType = "type";
const char* const ConfigBase::pTagValue = "value";

ConfigBase::ConfigBase() : mProductType(ConfigPath::ProductBase) {}

ConfigBase::ConfigBase(ConfigPath::eConfigProduct product) : mProductType(product) {}

ConfigBase::ConfigBase(const ConfigBase& other) = default;

ConfigBase& ConfigBase::operator=(const ConfigBase& other)
{
    if (this != &other)
    {
        mProductType = other.mProductType;
    }
    return *this;
}

ConfigBase::~ConfigBase() = default;

void ConfigBase::SetProductType(ConfigPath::eConfigProduct product)
{
    mProductType = product;
}

ConfigPath::eConfigProduct ConfigBase::GetProductType() const
{
    return mProductType;
}

QDomElement ConfigBase::CreateElement(const QString& name, QDomDocument& document, bool query) const
{
    QDomElement root = document.documentElement();
    // The query flag matters just when the root is created here. With a "query" root already
    // present, a category added with query false still lands below it, and FindElement will not
    // return it.
    if (root.isNull())
    {
        root = document.createElement(QString::fromLatin1(pTagConfig));
        root.setAttribute(QString::fromLatin1(pTagType), QString::fromLatin1(query ? pTagQuery : pTagResult));
        document.appendChild(root);
    }
    // No search for an existing category comes first, so writing one name twice leaves two
    // elements, of which FindElement returns the earlier.
    QDomElement category = document.createElement(QString::fromLatin1(pTagCategory));
    category.setAttribute(QString::fromLatin1(pTagType), name);
    root.appendChild(category);
    return category;
}

QDomElement ConfigBase::FindElement(const QString& name, const QDomDocument& document) const
{
    const QString config = QString::fromLatin1(pTagConfig);
    const QString category = QString::fromLatin1(pTagCategory);
    const QString type = QString::fromLatin1(pTagType);
    for (QDomElement root = document.firstChildElement(config); !root.isNull();
         root = root.nextSiblingElement(config))
    {
        // A "query" root is skipped whole, so a request is not taken for settings values.
        if (root.attribute(type) != QLatin1String(pTagResult))
        {
            continue;
        }
        for (QDomElement element = root.firstChildElement(category); !element.isNull();
             element = element.nextSiblingElement(category))
        {
            if (element.attribute(type) == name)
            {
                return element;
            }
        }
    }
    return QDomElement();
}

} // namespace VyxConfig
