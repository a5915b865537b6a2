/*
 * Exercises ConfigBase through a small derived settings class that stores a name and a host list
 * in a QSettings file and in an XML document. A filled object is written out and read into a fresh
 * one, and the two are compared. Further tests look at the element tree that CreateElement builds
 * and FindElement searches, and at how the product type moves through cloning and assignment. The
 * XML goes through text and back before it is read, so escaping and parsing are part of what is
 * compared.
 */
#include <memory>
#include <new>

#include <QDomDocument>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/ConfigBase.h"

using VyxConfig::ConfigBase;
using VyxConfig::ConfigPath;

namespace
{

// A settings class written the way the system's own are.
class TestSettings : public ConfigBase
{
public:
    static const char* TYPE_NAME;

    TestSettings() = default;
    explicit TestSettings(ConfigPath::eConfigProduct product) : ConfigBase(product) {}

    void ReadConfigFromQSetting(QSettings& settings) override
    {
        // Nested below whatever group the caller has opened, so a caller in "1.0" gets the keys
        // "1.0/Test/Name" and "1.0/Test/Hosts". Each beginGroup needs its endGroup, or the
        // caller's next keys would land below "Test".
        settings.beginGroup("Test");
        // A missing key yields an invalid QVariant, so the member becomes empty instead of keeping
        // its old value.
        mName = settings.value("Name").toString();
        mHosts = settings.value("Hosts").toStringList();
        settings.endGroup();
    }

    void WriteConfigToQSetting(QSettings& settings) const override
    {
        settings.beginGroup("Test");
        settings.setValue("Name", mName);
        settings.setValue("Hosts", mHosts);
        settings.endGroup();
    }

    void toXml(QDomDocument& document) const override
    {
        // The returned element already hangs below the document's root, so only the children are
        // appended here. QDomElement is a handle to a shared node, which is why later additions
        // show up in the document.
        QDomElement category = CreateElement(GetConfigName(), document, false);
        QDomElement name = document.createElement("Name");
        name.setAttribute(pTagValue, mName);
        category.appendChild(name);
        for (const QString& host : mHosts)
        {
            QDomElement element = document.createElement("Host");
            element.setAttribute(pTagValue, host);
            category.appendChild(element);
        }
    }

    // Looks for the category before touching a member, so a false return leaves the object
    // unchanged. On success both members are replaced, and a missing Name element gives an empty
    // name.
    bool fromXml(const QDomDocument& document) override
    {
        const QDomElement category = FindElement(GetConfigName(), document);
        if (category.isNull())
        {
            return false;
        }
        mName = category.firstChildElement("Name").attribute(pTagValue);
        // The loop below appends, so without this a second read would add to the old hosts.
        mHosts.clear();
        for (QDomElement e = category.firstChildElement("Host"); !e.isNull();
             e = e.nextSiblingElement("Host"))
        {
            mHosts << e.attribute(pTagValue);
        }
        return true;
    }

    QString GetConfigName() const override { return TYPE_NAME; }
    // The copy constructor carries the product type along with the fields. The caller owns the
    // result, which is null when the object cannot be allocated.
    ConfigBase* Clone() const override { return new (std::nothrow) TestSettings(*this); }
    // Starts from the default constructor, so neither the fields nor the product type are taken
    // over; the caller owns this one too.
    ConfigBase* ShallowClone() const override { return new (std::nothrow) TestSettings(); }

    QString mName;
    QStringList mHosts;
};

const char* TestSettings::TYPE_NAME = "test_settings";

// Turns the document into text and parses it again, so that callers see what a reader of the
// serialised form would get.
QDomDocument reparsed(const QDomDocument& document)
{
    QDomDocument copy;
    EXPECT_TRUE(copy.setContent(document.toString()));
    return copy;
}

} // namespace

TEST(ConfigBase, SettingsSurviveTheirIniAndXmlForms)
{
    VyxTest::TemporaryFolder folder;
    TestSettings written(ConfigPath::ProductOstrel);
    // The umlaut, the ampersand and the angle brackets must be encoded or escaped in both forms to
    // come back equal.
    written.mName = "Gr\u00fcn & <blau>";
    written.mHosts = QStringList{"10.0.0.1:80", "host:8080"};

    const QString file = QString::fromStdString(folder.Path() + "/test.conf");
    {
        // The inner scope matters: destroying the QSettings object writes pending changes to the
        // file before the second one reads it.
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup("1.0");
        written.WriteConfigToQSetting(settings);
        EXPECT_EQ("1.0", settings.group()); // the caller's group is left as it was
        settings.endGroup();
    }
    TestSettings readIni;
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup("1.0");
        readIni.ReadConfigFromQSetting(settings);
    }
    EXPECT_EQ(written.mName, readIni.mName);
    EXPECT_EQ(written.mHosts, readIni.mHosts);

    QDomDocument document;
    written.toXml(document);
    TestSettings readXml;
    ASSERT_TRUE(readXml.fromXml(reparsed(document)));
    EXPECT_EQ(written.mName, readXml.mName);
    EXPECT_EQ(written.mHosts, readXml.mHosts);

    const QDomElement root = reparsed(document).documentElement();
    EXPECT_EQ("config", root.tagName());
    EXPECT_EQ("result", root.attribute("type"));
    EXPECT_EQ("category", root.firstChildElement().tagName());
    EXPECT_EQ("test_settings", root.firstChildElement().attribute("type"));

    TestSettings untouched;
    untouched.mName = "kept";
    EXPECT_FALSE(untouched.fromXml(QDomDocument()));
    EXPECT_EQ("kept", untouched.mName);
}

TEST(ConfigBase, CreateElementKeepsOneRootAndFindElementOnlyReadsResults)
{
    TestSettings helper;
    QDomDocument result;
    const QDomElement a = helper.CreateElement("a", result, false);
    helper.CreateElement("b", result, true); // an existing root keeps its type
    helper.CreateElement("a", result, false);
    EXPECT_EQ("result", result.documentElement().attribute("type"));
    QStringList order;
    for (QDomElement e = result.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        order << e.attribute("type");
    EXPECT_EQ(QStringList({"a", "b", "a"}), order);
    // Equality of QDomElement means the same node, not the same content, so this tells the first
    // "a" from the third element.
    EXPECT_EQ(a, helper.FindElement("a", result)); // the first of two
    EXPECT_TRUE(helper.FindElement("A", result).isNull());
    EXPECT_TRUE(helper.FindElement("c", result).isNull());

    // The category is present here, but the root has type "query", and FindElement answers only
    // for "result".
    QDomDocument query;
    helper.CreateElement("a", query, true);
    EXPECT_EQ("query", query.documentElement().attribute("type"));
    EXPECT_TRUE(helper.FindElement("a", query).isNull());

    // CreateElement accepts a foreign root and adds below it, while FindElement also insists on
    // the root's tag name.
    QDomDocument otherRoot;
    otherRoot.appendChild(otherRoot.createElement("settings"));
    const QDomElement below = helper.CreateElement("a", otherRoot, false);
    EXPECT_EQ("settings", below.parentNode().toElement().tagName());
    EXPECT_TRUE(helper.FindElement("a", otherRoot).isNull());

    QDomDocument nested;
    // The category sits one level too deep: FindElement looks at the direct children of the root
    // only.
    ASSERT_TRUE(
        nested.setContent(QString("<config type=\"result\"><group><category type=\"a\"/></group></config>")));
    EXPECT_TRUE(helper.FindElement("a", nested).isNull());
}

TEST(ConfigBase, ProductTypeTravelsWithCopiesAndClones)
{
    TestSettings original(ConfigPath::ProductMorvanto);
    original.mName = "n";
    EXPECT_EQ(ConfigPath::ProductBase, TestSettings().GetProductType());

    std::unique_ptr<ConfigBase> clone(original.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ConfigPath::ProductMorvanto, clone->GetProductType());
    EXPECT_EQ("n", static_cast<TestSettings*>(clone.get())->mName);
    std::unique_ptr<ConfigBase> shallow(original.ShallowClone());
    ASSERT_TRUE(shallow);
    EXPECT_EQ(ConfigPath::ProductBase, shallow->GetProductType());
    EXPECT_EQ("", static_cast<TestSettings*>(shallow.get())->mName);

    TestSettings target;
    target = original;
    EXPECT_EQ(ConfigPath::ProductMorvanto, target.GetProductType());
    // Gives the target a value different from the original's before it is assigned to itself
    // through a base reference.
    target.SetProductType(ConfigPath::ProductDornik);
    ConfigBase& self = target;
    self = target;
    EXPECT_EQ(ConfigPath::ProductDornik, target.GetProductType());
    EXPECT_STREQ("config", ConfigBase::pTagConfig);
    EXPECT_STREQ("category", ConfigBase::pTagCategory);
    EXPECT_STREQ("query", ConfigBase::pTagQuery);
}
