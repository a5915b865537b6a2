// The network settings' own forms: INI group, XML category and text.
#include <memory>

#include <QDomDocument>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"

using VyxConfig::ConfigBase;
using VyxConfig::ConfigNetworkCommon;
using VyxConfig::ConfigPath;

namespace
{

// Fills the public fields directly, so texts that are no address at all, such as "kept" further
// down, serve equally well as marker values.
ConfigNetworkCommon Settings(const QString& ip, const QString& mac)
{
    ConfigNetworkCommon settings;
    settings.mIp = ip;
    settings.mMac = mac;
    return settings;
}

// The check does not stop the test: text that fails to parse records a failure with the text
// itself, and the caller still gets a document to go on with.
QDomDocument Parsed(const QString& text)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(text)) << text.toStdString();
    return document;
}

} // namespace

TEST(NetworkSettings, NamesAndConstants)
{
    EXPECT_EQ("network_common", ConfigNetworkCommon::TYPE_NAME);
    const ConfigNetworkCommon settings;
    EXPECT_EQ("network_common", settings.GetConfigName());
    EXPECT_EQ("network_common", settings.GetConfigTypeString());
    EXPECT_EQ("", settings.mIp);
    EXPECT_EQ("", settings.mMac);
    EXPECT_EQ(ConfigPath::ProductBase, settings.GetProductType());
    EXPECT_STREQ("Interface", VyxConfig::pInterfaceTag);
    EXPECT_STREQ("IP", VyxConfig::pQSettingTagIP);
    EXPECT_STREQ("MAC", VyxConfig::pQSettingTagMac);
    EXPECT_STREQ("ip", VyxConfig::pXmlTagIP);
    EXPECT_STREQ("macadress", VyxConfig::pXmlTagMac);
    EXPECT_STREQ("", VyxConfig::pDefaultIp);
    EXPECT_STREQ("", VyxConfig::pDefaultMac);
    // The text begins with the separator. The other tests compare this one string to check both
    // fields at once.
    EXPECT_EQ(", IP: 10.0.0.5, MacAddress: 00:1B:21:0A:0B:0C",
              Settings("10.0.0.5", "00:1B:21:0A:0B:0C").toString());
}

TEST(NetworkSettings, CopiesAndClones)
{
    ConfigNetworkCommon original = Settings("10.0.0.5", "00:1B:21:0A:0B:0C");
    // A product type other than the default is needed here, otherwise the later checks could not
    // tell a copied value from a freshly made one.
    original.SetProductType(ConfigPath::ProductOstrel);

    // Clone hands over a raw pointer that the caller must delete, so it goes straight into a
    // unique_ptr.
    const std::unique_ptr<ConfigBase> clone(original.Clone());
    ASSERT_NE(nullptr, clone);
    const auto* copy = dynamic_cast<const ConfigNetworkCommon*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(original.toString(), copy->toString());
    EXPECT_EQ(ConfigPath::ProductOstrel, copy->GetProductType());

    // A shallow clone keeps the class alone: addresses come back empty and the product type falls
    // back to ProductBase.
    const std::unique_ptr<ConfigBase> shallow(original.ShallowClone());
    const auto* fresh = dynamic_cast<const ConfigNetworkCommon*>(shallow.get());
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(", IP: , MacAddress: ", fresh->toString());
    EXPECT_EQ(ConfigPath::ProductBase, fresh->GetProductType());

    ConfigNetworkCommon assigned;
    assigned = original;
    EXPECT_EQ(original.toString(), assigned.toString());
    EXPECT_EQ(ConfigPath::ProductOstrel, assigned.GetProductType());
    // Going through a reference makes this a real self-assignment, which must leave the values as
    // they were.
    ConfigNetworkCommon& self = assigned;
    assigned = self;
    EXPECT_EQ(original.toString(), assigned.toString());
}

TEST(NetworkSettings, IniGroupHoldsOnlyItsTwoKeys)
{
    VyxTest::TemporaryFolder folder;
    const QString file = QString::fromStdString(folder.Path() + "/Network.conf");
    {
        // Each block ends the life of its QSettings, which writes pending changes to the file
        // before the next object opens it.
        QSettings store(file, QSettings::IniFormat);
        // This key must vanish when the group is rewritten, while Other/Keep outside the group
        // must survive.
        store.setValue("Interface/Stale", "old");
        store.setValue("Interface/IP", "1.1.1.1");
        store.setValue("Other/Keep", "yes");
    }
    {
        QSettings store(file, QSettings::IniFormat);
        Settings("10.0.0.5", "00:1B:21:0A:0B:0C").WriteConfigToQSetting(store);
        // An empty group shows that the write closed the group it opened.
        EXPECT_EQ("", store.group());
    }
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup("Interface");
    EXPECT_EQ((QStringList{"IP", "MAC"}), store.childKeys());
    store.endGroup();
    EXPECT_EQ("yes", store.value("Other/Keep").toString());

    ConfigNetworkCommon read;
    read.ReadConfigFromQSetting(store);
    EXPECT_EQ(", IP: 10.0.0.5, MacAddress: 00:1B:21:0A:0B:0C", read.toString());

    // inside the caller's group, which is left open
    store.beginGroup("Outer");
    read.ReadConfigFromQSetting(store);
    EXPECT_EQ(", IP: , MacAddress: ", read.toString()) << "missing keys read as empty";
    Settings("10.0.0.6", "").WriteConfigToQSetting(store);
    EXPECT_EQ("Outer", store.group());
    store.endGroup();
    EXPECT_EQ("10.0.0.6", store.value("Outer/Interface/IP").toString());
}

TEST(NetworkSettings, XmlCategory)
{
    QDomDocument document;
    Settings("10.0.0.5", "00:1B:21:0A:0B:0C").toXml(document);
    // The document is turned into text and parsed again, so the checks apply to what a receiver of
    // the text would see.
    const QDomElement root = Parsed(document.toString()).documentElement();
    EXPECT_EQ("config", root.tagName());
    EXPECT_EQ("result", root.attribute("type"));
    const QDomElement category = root.firstChildElement();
    EXPECT_EQ("category", category.tagName());
    EXPECT_EQ("network_common", category.attribute("type"));
    EXPECT_TRUE(category.nextSiblingElement().isNull());
    const QDomElement ip = category.firstChildElement();
    EXPECT_EQ("ip", ip.tagName());
    EXPECT_EQ("10.0.0.5", ip.attribute("value"));
    const QDomElement mac = ip.nextSiblingElement();
    EXPECT_EQ("macadress", mac.tagName());
    EXPECT_EQ("00:1B:21:0A:0B:0C", mac.attribute("value"));
    EXPECT_TRUE(mac.nextSiblingElement().isNull());

    ConfigNetworkCommon read;
    ASSERT_TRUE(read.fromXml(Parsed(document.toString())));
    EXPECT_EQ(", IP: 10.0.0.5, MacAddress: 00:1B:21:0A:0B:0C", read.toString());

    // Each row gives the input, the expected result of fromXml and the expected text of the object
    // afterwards.
    struct Case
    {
        const char* xml;
        bool found;
        const char* text;
    } cases[] = {
        {"<config type=\"result\"><category type=\"other\"/></config>", false,
         ", IP: kept, MacAddress: kept"},
        {"<config type=\"query\"><category type=\"network_common\"><ip "
         "value=\"1.2.3.4\"/></category></config>",
         false, ", IP: kept, MacAddress: kept"},
        {"<config type=\"result\"><category type=\"network_common\"><macadress "
         "value=\"aa\"/></category></config>",
         true, ", IP: , MacAddress: aa"},
        {"<config type=\"result\"><category type=\"network_common\"><ip/><macadress value=\"aa\"/>"
         "<ip value=\"9.9.9.9\"/></category></config>",
         true, ", IP: , MacAddress: aa"},
    };
    for (const Case& c : cases)
    {
        // Both fields start as "kept" to separate two outcomes. A wrong category or a root of type
        // "query" returns false and changes neither field. A match replaces both: a missing ip
        // element gives an empty IP, and in the last row the first ip element, which has no value,
        // wins over the later 9.9.9.9.
        ConfigNetworkCommon settings = Settings("kept", "kept");
        EXPECT_EQ(c.found, settings.fromXml(Parsed(c.xml))) << c.xml;
        EXPECT_EQ(c.text, settings.toString()) << c.xml;
    }
}
