/*
 * Checks the discovery client config and its entries from construction through saving, loading and
 * copying. Saved files are read back with the separate INI reader where exact keys matter, and
 * through the handler where only the loaded result does; XML is turned into text and parsed again
 * before it is checked. Entries are compared as flattened field text, as URL text or with
 * IsValidCopy, which covers all four lists field by field. The texts also pin down where the INI
 * and XML forms differ, such as an empty DornikIP.
 */
#include <fstream>
#include <memory>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxconfig/libvyxconfig/wsdd/tests/IniText.h"

using VyxConfig::ConfigHandlerWsddConfig;
using VyxConfig::ConfigPath;
using VyxConfig::ConfigWsddClient;
using VyxConfig::ConfigWsddClientEntry;
using VyxConfig::ConfigWsddClientEntryPtr;
using VyxConfig::ConfigWsddClientPtr;

namespace
{

// Uses the constructor that keeps a port only for "CHANNEL", so any port given here with another
// type ends as -1. Tests that need a port on such an entry use the address constructor instead.
ConfigWsddClientEntryPtr Entry(const QString& ip, int port, const QString& type,
                               const QString& dornik = QString())
{
    return std::make_shared<ConfigWsddClientEntry>(ip, port, type, dornik);
}

std::string Text(const ConfigWsddClientEntry& e)
{
    return (e.GetIP() + "|" + QString::number(e.GetPort()) + "|" + e.GetType() + "|" + e.GetDornikIP())
        .toStdString();
}

// The ";" after each entry keeps an empty list ("") apart from a list with one blank entry
// ("|-1|ALL|;").
std::string Texts(const VyxConfig::ConfigWsddClientEntryList& list)
{
    std::string all;
    for (const ConfigWsddClientEntryPtr& e : list.GetEntries())
    {
        all += Text(*e) + ";";
    }
    return all;
}

// Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. After a
// parse error the caller goes on with the document as it is, and its own checks fail as well.
QDomDocument Parsed(const QString& xml)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    return document;
}

} // namespace

TEST(ConfigWsddClientEntry, ConstructorsAndUrlText)
{
    struct Case
    {
        ConfigWsddClientEntry entry;
        const char* fields;
        const char* url;
    };
    const Case cases[] = {
        {ConfigWsddClientEntry(), "127.0.0.1|-1|ALL|", "http://127.0.0.1:-1"},
        {ConfigWsddClientEntry("10.0.0.5", 8011, "MACHINE", ""), "10.0.0.5|-1|MACHINE|", "http://10.0.0.5:*"},
        {ConfigWsddClientEntry("10.0.0.5", 8011, "CHANNEL", "d"), "10.0.0.5|8011|CHANNEL|d",
         "http://10.0.0.5:8011"},
        {ConfigWsddClientEntry("10.0.0.5", 8011, "ALL", ""), "10.0.0.5|-1|ALL|", "http://10.0.0.5:-1"},
        // The address constructor takes the port whatever the type.
        {ConfigWsddClientEntry("http://10.0.0.5:8011", "MACHINE", ""), "10.0.0.5|8011|MACHINE|",
         "http://10.0.0.5:*"},
        {ConfigWsddClientEntry("10.0.0.7", "CHANNEL", "10.0.0.9"), "10.0.0.7|-1|CHANNEL|10.0.0.9",
         "http://10.0.0.7:-1"},
        {ConfigWsddClientEntry("10.0.0.5:1:2", "CHANNEL", ""), "10.0.0.5|-1|CHANNEL|", "http://10.0.0.5:-1"},
        {ConfigWsddClientEntry("10.0.0.5:abc", "CHANNEL", ""), "10.0.0.5|0|CHANNEL|", "http://10.0.0.5:0"},
        {ConfigWsddClientEntry("http://http://h:1", "ALL", ""), "h|1|ALL|", "http://h:1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.fields, Text(c.entry));
        EXPECT_EQ(c.url, c.entry.GetUrl().toStdString()) << c.fields;
    }
}

TEST(ConfigWsddClient, SavedKeysAreThoseOfTheFileFormat)
{
    VyxTest::ScopedDataHome dataHome;
    const QString path = ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase);
    ConfigHandlerWsddConfig handler(path, 1.0, ConfigPath::ProductBase);

    auto config = std::make_shared<ConfigWsddClient>("MaintenanceClient");
    config->AddWhiteListEntry(Entry("10.0.0.5", 8011, "CHANNEL"));
    handler.SetConfig(config);

    // The comparison is with the complete section, so an extra key fails as much as a missing one.
    // Every list has a size, even when it is 0, and the empty DornikIP has no key.
    const std::map<std::string, std::string> expected{
        {"WsddClient_MaintenanceClient\\blacklist\\size", "0"},
        {"WsddClient_MaintenanceClient\\whitelist\\1\\IP", "10.0.0.5"},
        {"WsddClient_MaintenanceClient\\whitelist\\1\\Port", "8011"},
        {"WsddClient_MaintenanceClient\\whitelist\\1\\Type", "CHANNEL"},
        {"WsddClient_MaintenanceClient\\whitelist\\size", "1"},
        {"WsddClient_MaintenanceClient\\static\\size", "0"},
        {"WsddClient_MaintenanceClient\\mutedlocalips\\size", "0"},
    };
    IniText::Sections file = IniText::Read(path.toStdString());
    EXPECT_EQ(1u, file.size());
    EXPECT_EQ(expected, file["1.0"]);

    // A save replaces the whole group; a machine has no port, an empty DornikIP no key.
    auto next = std::make_shared<ConfigWsddClient>("MaintenanceClient");
    // The constructor already drops this port, and that of the "ALL" entry below, so no port
    // reaches the file.
    next->AddStaticEntry(Entry("10.0.0.6", 8012, "MACHINE", "10.0.0.9"));
    next->AddBlackListEntry(Entry("10.0.0.7", 0, "ALL"));
    // The address constructor does keep port 0 for a machine, so here it is the saving that has to
    // leave it out.
    next->AddMutedLocalIpEntry(std::make_shared<ConfigWsddClientEntry>("192.168.1.2:0", "MACHINE", ""));
    handler.SetConfig(next);
    // An empty settings name gives the plain "WsddClient" group, which must stand beside the named
    // one and not replace it.
    handler.SetConfig(std::make_shared<ConfigWsddClient>(QString()));

    file = IniText::Read(path.toStdString());
    // The keys of whitelist entry 1 from the first save have to be gone. A size of 0 alone would
    // hide them from a load but leave them in the file.
    const std::map<std::string, std::string> replaced{
        {"WsddClient\\blacklist\\size", "0"},
        {"WsddClient\\whitelist\\size", "0"},
        {"WsddClient\\static\\size", "0"},
        {"WsddClient\\mutedlocalips\\size", "0"},
        {"WsddClient_MaintenanceClient\\blacklist\\1\\IP", "10.0.0.7"},
        {"WsddClient_MaintenanceClient\\blacklist\\1\\Type", "ALL"},
        {"WsddClient_MaintenanceClient\\blacklist\\size", "1"},
        {"WsddClient_MaintenanceClient\\whitelist\\size", "0"},
        {"WsddClient_MaintenanceClient\\static\\1\\IP", "10.0.0.6"},
        {"WsddClient_MaintenanceClient\\static\\1\\Type", "MACHINE"},
        {"WsddClient_MaintenanceClient\\static\\1\\DornikIP", "10.0.0.9"},
        {"WsddClient_MaintenanceClient\\static\\size", "1"},
        {"WsddClient_MaintenanceClient\\mutedlocalips\\1\\IP", "192.168.1.2"},
        {"WsddClient_MaintenanceClient\\mutedlocalips\\1\\Type", "MACHINE"},
        {"WsddClient_MaintenanceClient\\mutedlocalips\\size", "1"},
    };
    EXPECT_EQ(replaced, file["1.0"]);

    const ConfigWsddClientPtr loaded = handler.GetConfig<ConfigWsddClient>("MaintenanceClient");
    EXPECT_EQ("10.0.0.7|-1|ALL|;", Texts(loaded->GetBlackList()));
    EXPECT_EQ("", Texts(loaded->GetWhiteList()));
    EXPECT_EQ("10.0.0.6|-1|MACHINE|10.0.0.9;", Texts(loaded->GetStaticList()));
    // A machine's port is not stored.
    EXPECT_EQ(0, next->GetMutedLocalIpList().GetEntries()[0]->GetPort());
    EXPECT_EQ("192.168.1.2|-1|MACHINE|;", Texts(loaded->GetMutedLocalIpList()));
    EXPECT_EQ("MaintenanceClient", loaded->GetSettingsName());
}

// Whatever an entry's type, a save and a load give back the entry that was read, as far as its
// URL text shows it: a port read with a type other than CHANNEL survives the save.
TEST(ConfigWsddClient, SavingKeepsWhatWasRead)
{
    VyxTest::ScopedDataHome dataHome;
    const QString path = ConfigPath::GetPath(ConfigPath::WsddClientConf, ConfigPath::ProductBase);
    // No handler has run yet, and the stream below cannot create the folder itself.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Whitelist entry 3 has no type and is read as ALL. Entry 4 has a type unknown to the entry
    // class and port 0, which must be kept because only -1 stands for no port. Static entry 2 is a
    // machine without a port.
    std::ofstream(path.toStdString()) << "[1.0]\n"
                                         "WsddClient_M\\whitelist\\size=4\n"
                                         "WsddClient_M\\whitelist\\1\\IP=10.0.0.5\n"
                                         "WsddClient_M\\whitelist\\1\\Port=8011\n"
                                         "WsddClient_M\\whitelist\\1\\Type=ALL\n"
                                         "WsddClient_M\\whitelist\\2\\IP=10.0.0.6\n"
                                         "WsddClient_M\\whitelist\\2\\Port=8012\n"
                                         "WsddClient_M\\whitelist\\2\\Type=CHANNEL\n"
                                         "WsddClient_M\\whitelist\\3\\IP=10.0.0.7\n"
                                         "WsddClient_M\\whitelist\\3\\Port=8013\n"
                                         "WsddClient_M\\whitelist\\4\\IP=10.0.0.8\n"
                                         "WsddClient_M\\whitelist\\4\\Port=0\n"
                                         "WsddClient_M\\whitelist\\4\\Type=SERVER\n"
                                         "WsddClient_M\\blacklist\\size=1\n"
                                         "WsddClient_M\\blacklist\\1\\IP=10.0.0.9\n"
                                         "WsddClient_M\\blacklist\\1\\Port=8015\n"
                                         "WsddClient_M\\blacklist\\1\\Type=ALL\n"
                                         "WsddClient_M\\static\\size=2\n"
                                         "WsddClient_M\\static\\1\\IP=10.0.0.10\n"
                                         "WsddClient_M\\static\\1\\Port=8016\n"
                                         "WsddClient_M\\static\\1\\Type=ALL\n"
                                         "WsddClient_M\\static\\2\\IP=10.0.0.11\n"
                                         "WsddClient_M\\static\\2\\Type=MACHINE\n"
                                         "WsddClient_M\\mutedlocalips\\size=0\n";
    ConfigHandlerWsddConfig handler(path, 1.0, ConfigPath::ProductBase);
    const ConfigWsddClientPtr read = handler.GetConfig<ConfigWsddClient>("M");
    ASSERT_EQ("10.0.0.5:8011", read->GetWhiteListUrls().value(0).toStdString());
    // Adds an entry whose port comes from an address text, so that a port on an "ALL" entry is
    // tested from both sources, file and address.
    read->AddBlackListEntry(std::make_shared<ConfigWsddClientEntry>("10.0.0.12:8017", "ALL", ""));

    // Lists the whitelist, then the blacklist, then the static entries with their types, in one
    // text. A port lost on the way would show up as ":-1".
    const auto urls = [](const ConfigWsddClient& config)
    {
        QStringList all = config.GetWhiteListUrls() + config.GetBlackListUrls();
        for (const VyxConfig::StaticListEntries& entry : config.GetStaticListUrls())
        {
            all << entry.mUrl + " " + entry.mServiceType;
        }
        return all.join(", ").toStdString();
    };
    const std::string expected = "10.0.0.5:8011, 10.0.0.6:8012, 10.0.0.7:8013, 10.0.0.8:0, 10.0.0.9:8015, "
                                 "10.0.0.12:8017, 10.0.0.10:8016 ALL, 10.0.0.11:* MACHINE";
    ASSERT_EQ(expected, urls(*read));

    handler.SetConfig(read);
    const ConfigWsddClientPtr saved = handler.GetConfig<ConfigWsddClient>("M");
    EXPECT_EQ(expected, urls(*saved));
    EXPECT_TRUE(saved->IsValidCopy(*read));
    // Saves what was just loaded, to show that a save and load reach a stable state and do not
    // wear entries down step by step.
    handler.SetConfig(saved);
    EXPECT_EQ(expected, urls(*handler.GetConfig<ConfigWsddClient>("M"))) << "a second save changes nothing";

    QDomDocument document;
    // The XML form has to keep the same ports, so the same expected text is used for it.
    read->toXml(document);
    const ConfigWsddClient fromXml(Parsed(document.toString()), "M");
    EXPECT_EQ(expected, urls(fromXml));
    EXPECT_TRUE(fromXml.IsValidCopy(*read));
}

TEST(ConfigWsddClient, ReadingTakesDefaultsForMissingOrDamagedKeys)
{
    VyxTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/wsdd_client.conf";
    // Static entry 1 has only a damaged port and entry 3 only a DornikIP. The whitelist claims the
    // largest 32-bit size but has one entry. There is no blacklist at all.
    std::ofstream(path) << "[1.0]\n"
                           "WsddClient_X\\static\\size=3\n"
                           "WsddClient_X\\static\\1\\Port=abc\n"
                           "WsddClient_X\\static\\2\\IP=10.0.0.1\n"
                           "WsddClient_X\\static\\2\\Type=CHANNEL\n"
                           "WsddClient_X\\static\\2\\Port=8011\n"
                           "WsddClient_X\\static\\3\\DornikIP=10.0.0.9\n"
                           "WsddClient_X\\whitelist\\size=2147483647\n"
                           "WsddClient_X\\whitelist\\1\\IP=10.0.0.2\n";
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    // Reading works relative to the open group. No handler is involved here, so the test opens the
    // version group itself.
    settings.beginGroup("1.0");
    ConfigWsddClient config("X");
    // This entry has to vanish although the file does not mention the blacklist, since a load
    // empties every list first.
    config.AddBlackListEntry(Entry("stale", 1, "CHANNEL"));
    config.ReadConfigFromQSetting(settings);
    EXPECT_EQ("|0|ALL|;10.0.0.1|8011|CHANNEL|;|-1|ALL|10.0.0.9;", Texts(config.GetStaticList()));
    // A damaged size yields the entries that are there, not millions of empty ones.
    EXPECT_EQ("10.0.0.2|-1|ALL|;", Texts(config.GetWhiteList()));
    EXPECT_EQ("", Texts(config.GetBlackList()));
    // The group is unchanged, so each group and array opened while reading was closed again.
    EXPECT_EQ("1.0", settings.group());
}

TEST(ConfigWsddClient, XmlForm)
{
    ConfigWsddClient config("MaintenanceClient");
    config.AddBlackListEntry(Entry("10.0.0.1", 8011, "CHANNEL"));
    config.AddBlackListEntry(Entry("10.0.0.2", 0, "MACHINE", "10.0.0.9"));
    config.AddStaticEntry(Entry("10.0.0.3", 0, "ALL"));
    QDomDocument document;
    config.toXml(document);
    // Writing a second config to the same document adds another category under the same root; its
    // empty name leaves out the suffix.
    ConfigWsddClient(QString()).toXml(document);

    const QDomDocument parsed = Parsed(document.toString());
    const QDomElement root = parsed.documentElement();
    EXPECT_EQ("config", root.tagName());
    EXPECT_EQ("result", root.attribute("type"));
    const QDomElement category = root.firstChildElement("category");
    EXPECT_EQ("wsddclient_MaintenanceClient", category.attribute("type"));
    EXPECT_EQ("wsddclient", category.nextSiblingElement("category").attribute("type"));
    QStringList lists;
    // Collects the lists in document order, so the check below fixes their sequence as well as
    // their names.
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    {
        lists << e.tagName();
    }
    EXPECT_EQ(QStringList({"blacklist", "whitelist", "static", "mutedlocalips"}), lists);
    const QDomElement channel = category.firstChildElement("blacklist").firstChildElement("entry");
    EXPECT_EQ("8011", channel.attribute("Port"));
    // Unlike the INI form, the XML form writes DornikIP even when it is empty.
    EXPECT_TRUE(channel.hasAttribute("DornikIP"));
    EXPECT_EQ("", channel.attribute("DornikIP"));
    const QDomElement machine = channel.nextSiblingElement();
    EXPECT_FALSE(machine.hasAttribute("Port"));
    EXPECT_EQ("10.0.0.9", machine.attribute("DornikIP"));

    ConfigWsddClient read(parsed, "MaintenanceClient");
    EXPECT_TRUE(read.IsValidCopy(config));

    // From the first "entry" on every element counts; missing attributes give the defaults.
    ConfigWsddClient odd("A");
    // The element "skipped" stands before the first "entry" and is left out, while "other" follows
    // it and is read as an entry despite its name.
    EXPECT_TRUE(odd.fromXml(Parsed("<config type=\"result\"><category type=\"wsddclient_A\">"
                                   "<whitelist><skipped IP=\"1\"/><entry IP=\"10.0.0.4\" Port=\"abc\"/>"
                                   "<other Type=\"CHANNEL\"/></whitelist></category></config>")));
    // "abc" gives port 0 as it does in the INI form. The second entry has only its type, so its IP
    // is empty and its port -1.
    EXPECT_EQ("10.0.0.4|0|ALL|;|-1|CHANNEL|;", Texts(odd.GetWhiteList()));
    EXPECT_EQ("", Texts(odd.GetBlackList()));

    // The category has no "_A" suffix and therefore does not belong to this config. The load
    // fails, and the two entries from the previous one stay as they were.
    EXPECT_FALSE(odd.fromXml(Parsed("<config type=\"result\"><category type=\"wsddclient\"/></config>")));
    EXPECT_EQ(2, odd.GetWhiteList().GetEntries().size());
}

// Every text of an entry loads back from the saved document, and the entries around it with
// it; a text XML can hold is written as it stands.
TEST(ConfigWsddClient, EveryEntryTextLoadsBackFromXml)
{
    // After a plain and an empty text come characters XML 1.0 does not allow: a control character,
    // NUL, U+FFFE, U+FFFF and single halves of a surrogate pair. Then come tabs and line ends,
    // which a parser may turn into blanks within an attribute, a text that looks like an escape
    // itself, outer blanks, and valid characters beyond ASCII.
    const QString texts[] = {
        "10.0.0.7",
        "",
        QString("a") + QChar(0x01) + "b",
        QString(QChar(0)),
        QString("x") + QChar(0xFFFE),
        QString(QChar(0xFFFF)) + "y",
        QString("h") + QChar(0xD800),
        QString(QChar(0xDC00)) + "l",
        "tab\tline\ncr\r",
        "back\\u0041slash\\",
        "  blanks  ",
        QString::fromUtf8("\xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80"),
    };
    for (const QString& text : texts)
    {
        // Percent encoding makes unprintable characters readable in a failure message.
        SCOPED_TRACE(text.toUtf8().toPercentEncoding().toStdString());
        ConfigWsddClient config("M");
        // This entry and the static one below stand around the difficult ones; they show that one
        // bad text does not spoil its neighbours.
        config.AddWhiteListEntry(Entry("10.0.0.1", 8011, "CHANNEL"));
        config.AddWhiteListEntry(Entry(text, 8012, "CHANNEL", text));
        // Here the text is the type as well, so the port is -1. For the empty text, the type has
        // to come back empty and not as the default ALL.
        config.AddWhiteListEntry(Entry(text, -1, text, text));
        config.AddStaticEntry(Entry("10.0.0.2", 0, "MACHINE", "10.0.0.9"));
        QDomDocument document;
        config.toXml(document);

        const ConfigWsddClient read(Parsed(document.toString()), "M");
        EXPECT_TRUE(read.IsValidCopy(config));
        // Says nothing that IsValidCopy has not decided, but on a failure it prints the fields
        // that differ.
        EXPECT_EQ(Texts(config.GetWhiteList()), Texts(read.GetWhiteList()));
        EXPECT_EQ(Texts(config.GetStaticList()), Texts(read.GetStaticList()));
    }
    ConfigWsddClient plain("M");
    plain.AddWhiteListEntry(Entry("back\\u0041", 8011, "CHANNEL", " b "));
    QDomDocument document;
    plain.toXml(document);
    const QDomElement entry = Parsed(document.toString())
                                  .documentElement()
                                  .firstChildElement("category")
                                  .firstChildElement("whitelist")
                                  .firstChildElement("entry");
    // IP, Port, Type and DornikIP are the four; a text XML can hold must not bring an additional
    // attribute with it, nor be changed, even if it looks like an escape.
    EXPECT_EQ(4, entry.attributes().size());
    EXPECT_EQ("back\\u0041", entry.attribute("IP"));
    EXPECT_EQ(" b ", entry.attribute("DornikIP"));
}

TEST(ConfigWsddClient, CopiesShareEntriesAndTheInterfaceGivesUrls)
{
    ConfigWsddClient config("MaintenanceClient");
    config.SetProductType(ConfigPath::ProductMaintenanceClient);
    config.AddBlackListEntry(Entry("10.0.0.1", 8011, "CHANNEL"));
    config.AddWhiteListEntry(Entry("10.0.0.2", 0, "MACHINE"));
    config.AddStaticEntry(Entry("10.0.0.3", 8012, "CHANNEL"));
    config.AddStaticEntry(Entry("10.0.0.4", 0, "ALL"));
    config.AddMutedLocalIpEntry(std::make_shared<ConfigWsddClientEntry>("192.168.1.2:0", "MACHINE", ""));

    const VyxConfig::IConfigWsddClient& settings = config;
    EXPECT_EQ(QStringList{"10.0.0.1:8011"}, settings.GetBlackListUrls());
    EXPECT_EQ(QStringList{"10.0.0.2:*"}, settings.GetWhiteListUrls());
    const QList<VyxConfig::StaticListEntries> statics = settings.GetStaticListUrls();
    ASSERT_EQ(2, statics.size());
    EXPECT_EQ("10.0.0.3:8012", statics[0].mUrl);
    EXPECT_EQ("CHANNEL", statics[0].mServiceType);
    EXPECT_EQ("10.0.0.4:-1", statics[1].mUrl);
    EXPECT_EQ("ALL", statics[1].mServiceType);
    // Only the IP is given here; the port 0 of the entry does not appear.
    EXPECT_EQ(std::vector<std::string>{"192.168.1.2"}, settings.GetMutedLocalIps());

    ConfigWsddClient copy(config);
    // Compares the pointers, not the fields: a copy refers to the very same entry objects.
    EXPECT_EQ(config.GetBlackList().GetEntries()[0], copy.GetBlackList().GetEntries()[0]);
    EXPECT_EQ("MaintenanceClient", copy.GetSettingsName());
    EXPECT_EQ(ConfigPath::ProductMaintenanceClient, copy.GetProductType());
    // The entries are shared, but the lists are not: clearing or adding in the copy must leave the
    // original's lists at one entry each.
    copy.ClearBlackList();
    copy.AddWhiteListEntry(Entry("10.0.0.5", 0, "ALL"));
    EXPECT_EQ(1, config.GetBlackList().GetEntries().size());
    EXPECT_EQ(1, config.GetWhiteList().GetEntries().size());
    EXPECT_FALSE(copy.IsValidCopy(config));

    ConfigWsddClient assigned("Other");
    // Assignment takes over lists and product type but keeps the target's settings name, unlike
    // the copy constructor. IsValidCopy still holds afterwards, so it does not compare the
    // settings name.
    assigned = config;
    EXPECT_EQ("Other", assigned.GetSettingsName());
    EXPECT_TRUE(assigned.IsValidCopy(config));
    EXPECT_EQ(ConfigPath::ProductMaintenanceClient, assigned.GetProductType());

    // The clone is handed to the caller to own, so it goes straight into a unique_ptr.
    std::unique_ptr<VyxConfig::ConfigBase> clone(config.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(static_cast<ConfigWsddClient&>(*clone).IsValidCopy(config));
    // A shallow clone has the config's kind and nothing of its content: product type, settings
    // name and static list are those of a new, unnamed config.
    std::unique_ptr<VyxConfig::ConfigBase> shallow(config.ShallowClone());
    ASSERT_TRUE(shallow);
    EXPECT_EQ("wsddclient", shallow->GetConfigName());
    EXPECT_EQ(ConfigPath::ProductBase, shallow->GetProductType());
    EXPECT_EQ("", static_cast<ConfigWsddClient&>(*shallow).GetSettingsName());
    EXPECT_EQ(0, static_cast<ConfigWsddClient&>(*shallow).GetStaticList().GetEntries().size());
}
