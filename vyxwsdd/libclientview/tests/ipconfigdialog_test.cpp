/*
 * Drives the dialog that mutes local addresses through its check boxes and compares what it shows
 * and returns as plain strings. A ticked box is an address in use, an unticked one becomes a muted
 * entry. The tests build the dialog from the offered addresses, pass settings in with SetConfig
 * and, where the result matters, read them back with GetConfig.
 */
#include <memory>

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientview/WsddIpConfigDialog.h"
#include "vyxwsdd/libclientview/tests/DialogTestSupport.h"

using VyxConfig::ConfigWsddClient;
using VyxConfig::ConfigWsddClientEntry;
using VyxConfig::ConfigWsddClientPtr;
using VyxWsdd::WsddIpConfigDialog;

namespace
{

QList<QCheckBox*> Boxes(const QWidget& dialog)
{
    return dialog.findChildren<QCheckBox*>();
}

QStringList Checked(const QWidget& dialog)
{
    QStringList checked;
    for (QCheckBox* box : Boxes(dialog))
    {
        checked << box->text() + (box->isChecked() ? "+" : "-");
    }
    return checked;
}

// Joins the fields with "|" and the entries with ";", so that one comparison covers values, order
// and count. An empty list gives "".
QString Muted(const ConfigWsddClient& config)
{
    QStringList texts;
    for (const auto& e : config.GetMutedLocalIpList().GetEntries())
    {
        texts << e->GetIP() + "|" + QString::number(e->GetPort()) + "|" + e->GetType() + "|" +
                     e->GetDornikIP();
    }
    return texts.join(";");
}

ConfigWsddClientPtr SettingsMuting(const QStringList& ips)
{
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    for (const QString& ip : ips)
    {
        config->AddMutedLocalIpEntry(
            std::make_shared<ConfigWsddClientEntry>(ip + ":0", "MACHINE", QString()));
    }
    // The static and blacklist entries are there to be noticed if a save drops the lists the
    // dialog does not show.
    config->AddStaticEntry(std::make_shared<ConfigWsddClientEntry>("10.1.1.1", -1, "MACHINE", "10.1.1.2"));
    config->AddBlackListEntry(
        std::make_shared<ConfigWsddClientEntry>("10.1.1.3", 8011, "CHANNEL", QString()));
    return config;
}

} // namespace

TEST(IpConfigDialog, MutedAddressesMatchExactly)
{
    WsddIpConfigDialog dialog({"10.0.0.1", "10.0.0.12", "192.168.0.4"}, nullptr);
    EXPECT_EQ(Checked(dialog), (QStringList{"10.0.0.1+", "10.0.0.12+", "192.168.0.4+"}));

    // 10.0.0.1 must not take 10.0.0.12 along; an address no longer offered is ignored
    dialog.SetConfig(SettingsMuting({"10.0.0.1", "172.16.0.1"}));
    EXPECT_EQ(Checked(dialog), (QStringList{"10.0.0.1-", "10.0.0.12+", "192.168.0.4+"}));
}

TEST(IpConfigDialog, SavingRebuildsTheMutedListFromTheBoxesAlone)
{
    const ConfigWsddClientPtr settings = SettingsMuting({"10.0.0.1", "172.16.0.1"});
    WsddIpConfigDialog dialog({"10.0.0.1", "10.0.0.12", "192.168.0.4"}, nullptr);
    dialog.SetConfig(settings);
    Boxes(dialog).at(2)->setChecked(false);

    VyxViewTest::Button(dialog, "Save")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ConfigWsddClientPtr saved = dialog.GetConfig();
    ASSERT_TRUE(saved);
    EXPECT_EQ(Muted(*saved), "10.0.0.1|0|MACHINE|;192.168.0.4|0|MACHINE|");
    EXPECT_EQ(saved->GetSettingsName(), "MaintenanceClient");
    EXPECT_TRUE(saved->GetStaticList().IsValidCopy(settings->GetStaticList()));
    EXPECT_TRUE(saved->GetBlackList().IsValidCopy(settings->GetBlackList()));
    EXPECT_TRUE(saved->GetWhiteList().IsValidCopy(settings->GetWhiteList()));
    // the settings handed in stay as they were
    EXPECT_EQ(Muted(*settings), "10.0.0.1|0|MACHINE|;172.16.0.1|0|MACHINE|");

    // unmuting everything empties the list
    for (QCheckBox* box : Boxes(dialog))
    {
        box->setChecked(true);
    }
    // GetConfig follows the boxes as they are now, without another Save.
    EXPECT_EQ(Muted(*dialog.GetConfig()), "");
}

TEST(IpConfigDialog, WithoutAddresses)
{
    WsddIpConfigDialog dialog({}, nullptr);
    EXPECT_TRUE(Boxes(dialog).isEmpty());
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(),
              "Select the IPs which should be used\nfor automatic detection of compatible servers:");
    EXPECT_FALSE(dialog.GetConfig()); // nothing was handed over
    dialog.SetConfig(SettingsMuting({"10.0.0.1"}));
    EXPECT_EQ(Muted(*dialog.GetConfig()), "");
}
