/*
 * Drives the channel and machine filter dialogs through their real buttons and tables, without
 * showing the dialogs themselves. Settings go in through SetConfig or rows are typed into the
 * tables; then either OK is pressed and the warnings and result are read, or GetConfig is called
 * and the entries are compared as text. The channel column holds the port minus 8010, so port 8011
 * is channel 1 and port 8026 is channel 16. Warnings are modal boxes, so an answerer has to be
 * alive before a click that may raise one.
 */
#include <memory>

#include <QTableWidget>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientview/WsddChannelConfigDialog.h"
#include "vyxwsdd/libclientview/WsddSystemConfigDialog.h"
#include "vyxwsdd/libclientview/tests/DialogTestSupport.h"

using VyxConfig::ConfigWsddClient;
using VyxConfig::ConfigWsddClientEntry;
using VyxConfig::ConfigWsddClientEntryList;
using VyxConfig::ConfigWsddClientPtr;
using VyxViewTest::Button;
using VyxViewTest::MessageBoxAnswerer;
using VyxViewTest::Page;
using VyxViewTest::Tables;
using VyxWsdd::WsddChannelConfigDialog;
using VyxWsdd::WsddConfigDialogBase;
using VyxWsdd::WsddSystemConfigDialog;

namespace
{

// The same four values Texts prints, so an expected string can be read against the entry that went
// in.
std::shared_ptr<ConfigWsddClientEntry> Entry(const char* ip, int port, const char* type,
                                             const char* dornik = "")
{
    return std::make_shared<ConfigWsddClientEntry>(QString::fromLatin1(ip), port, QString::fromLatin1(type),
                                                   QString::fromLatin1(dornik));
}

// Gives one "ip|port|type|dornik" group per entry, joined by semicolons in list order. An empty
// last field leaves a trailing bar, and an empty list gives an empty string.
QString Texts(const ConfigWsddClientEntryList& list)
{
    QStringList texts;
    for (const auto& e : list.GetEntries())
    {
        texts << e->GetIP() + "|" + QString::number(e->GetPort()) + "|" + e->GetType() + "|" +
                     e->GetDornikIP();
    }
    return texts.join(";");
}

QStringList Rows(const QTableWidget& table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row)
    {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
        {
            cells << (table.item(row, column) ? table.item(row, column)->text() : QStringLiteral("<none>"));
        }
        rows << cells.join(",");
    }
    return rows;
}

// Changes existing items only, so the row must already have an item in each column written; a row
// made by "Add IP" does.
void SetRow(QTableWidget& table, int row, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column)
    {
        table.item(row, column)->setText(cells.at(column));
    }
}

// Presses "OK": the texts of the warnings shown, and whether the dialog was accepted.
struct AcceptResult
{
    QStringList warnings;
    bool accepted = false;
};

// The dialog is not executed; the click alone runs its OK handling, and a warning's own event loop
// blocks inside click() until the answerer's timer closes the box.
AcceptResult PressOk(WsddConfigDialogBase& dialog)
{
    MessageBoxAnswerer answerer;
    // Presets the refusing result, so that Accepted afterwards can only come from this click, even
    // on a dialog used before.
    dialog.setResult(QDialog::Rejected);
    Button(dialog, QStringLiteral("OK"))->click();
    return {answerer.Texts(), dialog.result() == QDialog::Accepted};
}

} // namespace

TEST(FilterDialogs, ChannelRowsAreCheckedWithTheExactWarnings)
{
    struct Case
    {
        const char* ip;
        const char* channel;
        const char* warning; // empty: accepted
    };
    const Case cases[] = {
        {"10.0.0.1", "1", ""},
        {"10.0.0.1", "16", ""},
        {"0.0.0.0", "1", "\"0.0.0.0\" is not a valid IPv4 address."},
        {"10.0.0.1", "0", "Channel number \"0\" is out of range."},
        {"10.0.0.1", "17", "Channel number \"17\" is out of range."},
        {"10.0.0.1", "990", "Channel number \"990\" is out of range."},
        {"10.0.0.1", "abc", "abc is not a valid port."},
        {"10.0.0.256", "3", "\"10.0.0.256\" is not a valid IPv4 address."},
        {"10.0.0", "3", "\"10.0.0:8013\" is not a valid IPv4 address."},
        {"10.0.0.1 ", "3", "\"10.0.0.1 :8013\" is not a valid IPv4 address."},
        // an "ALL" entry read from the file shows the channel -8011
        {"10.0.0.1", "-8011", "\"10.0.0.1:-1\" is not a valid IPv4 address."},
        // the candidate port is counted in 64 bits and then fails as a port
        {"10.0.0.1", "2147483647", "\"2147491657\" is not a valid port."},
        {"10.0.0.1", "-2147483648", "\"10.0.0.1:-2147475638\" is not a valid IPv4 address."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.ip) + " / " + c.channel);
        WsddChannelConfigDialog dialog(nullptr);
        Button(*Page(dialog, 0), QStringLiteral("Add IP"))->click();
        SetRow(*Tables(dialog).at(0), 0, {QString::fromLatin1(c.ip), QString::fromLatin1(c.channel)});
        const AcceptResult result = PressOk(dialog);
        if (*c.warning)
        {
            // Comparing the whole list also proves that a refused row raises exactly one box.
            EXPECT_EQ(result.warnings, QStringList{QString::fromLatin1(c.warning)});
            EXPECT_FALSE(result.accepted);
            // the edits stay as typed
            EXPECT_EQ(Rows(*Tables(dialog).at(0)), QStringList{QString::fromLatin1(c.ip) + "," + c.channel});
        }
        else
        {
            EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("|").toStdString();
            EXPECT_TRUE(result.accepted);
        }
    }
}

TEST(FilterDialogs, SystemRowsAreCheckedWithTheExactWarnings)
{
    struct Case
    {
        const char* ip;
        const char* warning;
    };
    const Case cases[] = {
        {"10.0.0.1", ""},
        {"255.255.255.255", ""},
        {"0.0.0.0", "\"0.0.0.0\" is not a valid IPv4 address."},
        {"10.0.0.1:80", "\"10.0.0.1:80\" is not a valid IPv4 address."},
        {"300.0.0.1:80", "\"300.0.0.1\" is not a valid IPv4 address."},
        {"host.example", "\"host.example\" is not a valid IPv4 address."},
        {"", "\"\" is not a valid IPv4 address."},
        // digits other than ASCII ones are no address digits
        {"\xd9\xa1.0.0.1", "\"\xd9\xa1.0.0.1\" is not a valid IPv4 address."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ip);
        WsddSystemConfigDialog dialog(nullptr);
        Button(*Page(dialog, 0), QStringLiteral("Add IP"))->click();
        // The texts are read as UTF-8 because one case holds a two-byte digit, which Latin-1 would
        // split into two characters.
        Tables(dialog).at(0)->item(0, 0)->setText(QString::fromUtf8(c.ip));
        const AcceptResult result = PressOk(dialog);
        EXPECT_EQ(result.warnings.join("|"), QString::fromUtf8(c.warning));
        EXPECT_EQ(result.accepted, !*c.warning);
    }
}

TEST(FilterDialogs, WarningIsAPlainBoxOverTheDialogAndOnlyTheFirstFailingRowIsReported)
{
    WsddSystemConfigDialog dialog(nullptr);
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    // Each list gets a failing row, and the static one is added first, so the order of adding
    // cannot explain which row is reported.
    config->AddStaticEntry(Entry("1.1.1.1:1", -1, "MACHINE"));
    config->AddWhiteListEntry(Entry("2.2.2.2:2", -1, "MACHINE"));
    // A good row stands before the bad one, so the check has to go on past the first row of the
    // list.
    config->AddBlackListEntry(Entry("10.0.0.1", -1, "MACHINE"));
    config->AddBlackListEntry(Entry("3.3.3.3:3", -1, "MACHINE"));
    dialog.SetConfig(config);

    // PressOk returns only the texts; the title, parent and buttons of the box need the answerer
    // itself.
    MessageBoxAnswerer answerer;
    Button(dialog, QStringLiteral("OK"))->click();
    ASSERT_EQ(answerer.Shown().size(), 1);
    // black list first, row by row
    EXPECT_EQ(answerer.Shown().at(0).text, "\"3.3.3.3:3\" is not a valid IPv4 address.");
    EXPECT_EQ(answerer.Shown().at(0).title, QString());
    EXPECT_EQ(answerer.Shown().at(0).parent, &dialog);
    EXPECT_EQ(answerer.Shown().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(FilterDialogs, ChannelDialogShowsAndSavesChannelEntriesOnly)
{
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    config->AddStaticEntry(Entry("10.0.0.5", 8011, "CHANNEL", "10.0.0.9"));
    // Port 9000 shows as channel 990, which OK would refuse, yet it is shown and saved here,
    // because loading and GetConfig do not validate.
    config->AddStaticEntry(Entry("10.0.0.6", 9000, "CHANNEL"));
    // Port 8026 would be channel 16, so only the entry's type can keep this one out of the table.
    config->AddStaticEntry(Entry("10.0.0.7", 8026, "MACHINE"));
    config->AddBlackListEntry(std::make_shared<ConfigWsddClientEntry>()); // "ALL" at 127.0.0.1
    config->AddWhiteListEntry(Entry("10.0.0.8", 8016, "CHANNEL"));
    config->AddMutedLocalIpEntry(Entry("192.168.1.2", 0, "MACHINE"));
    // Taken as text before the dialog sees the settings, since the dialog shares the object and a
    // later change would show through the pointer.
    const QString staticBefore = Texts(config->GetStaticList());

    WsddChannelConfigDialog dialog(nullptr);
    dialog.SetConfig(config);
    const QList<QTableWidget*> tables = Tables(dialog);
    EXPECT_EQ(Rows(*tables.at(0)), (QStringList{"10.0.0.5,1", "10.0.0.6,990"}));
    EXPECT_EQ(Rows(*tables.at(1)), QStringList{"127.0.0.1,-8011"});
    EXPECT_EQ(Rows(*tables.at(2)), QStringList{"10.0.0.8,6"});

    const ConfigWsddClientPtr saved = dialog.GetConfig();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetSettingsName(), "MaintenanceClient");
    // every row becomes a CHANNEL entry without DornikIP; the MACHINE entry is gone
    EXPECT_EQ(Texts(saved->GetStaticList()), "10.0.0.5|8011|CHANNEL|;10.0.0.6|9000|CHANNEL|");
    // The port survives the way through the table, -1 to channel -8011 and back, but the type
    // "ALL" does not: the row is saved as CHANNEL.
    EXPECT_EQ(Texts(saved->GetBlackList()), "127.0.0.1|-1|CHANNEL|");
    EXPECT_EQ(Texts(saved->GetWhiteList()), "10.0.0.8|8016|CHANNEL|");
    // Muted addresses have no tab in the dialog but must survive saving; the port given as 0 reads
    // back as -1.
    EXPECT_EQ(Texts(saved->GetMutedLocalIpList()), "192.168.1.2|-1|MACHINE|");
    // the settings handed in stay as they were
    EXPECT_EQ(Texts(config->GetStaticList()), staticBefore);
}

TEST(FilterDialogs, SystemDialogShowsAndSavesMachineEntriesOnly)
{
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    config->AddStaticEntry(Entry("10.0.0.5", 8011, "CHANNEL"));
    // The last argument is there to be lost: the table has no column for it, so the saved entry
    // ends in an empty field.
    config->AddStaticEntry(Entry("10.0.0.7", -1, "MACHINE", "10.0.0.9"));
    // A default entry has the type "ALL" and so appears in this dialog as well, but it is saved as
    // MACHINE.
    config->AddWhiteListEntry(std::make_shared<ConfigWsddClientEntry>());

    WsddSystemConfigDialog dialog(nullptr);
    dialog.SetConfig(config);
    const QList<QTableWidget*> tables = Tables(dialog);
    EXPECT_EQ(Rows(*tables.at(0)), QStringList{"10.0.0.7"});
    EXPECT_EQ(Rows(*tables.at(2)), QStringList{"127.0.0.1"});

    const ConfigWsddClientPtr saved = dialog.GetConfig();
    ASSERT_TRUE(saved);
    EXPECT_EQ(Texts(saved->GetStaticList()), "10.0.0.7|-1|MACHINE|");
    EXPECT_EQ(Texts(saved->GetBlackList()), "");
    EXPECT_EQ(Texts(saved->GetWhiteList()), "127.0.0.1|-1|MACHINE|");
}

TEST(FilterDialogs, AddAndRemoveRows)
{
    WsddChannelConfigDialog channel(nullptr);
    WsddSystemConfigDialog system(nullptr);
    // The casts give both list elements one pointer type, without which the loop could not deduce
    // the list.
    for (WsddConfigDialogBase* dialog :
         {static_cast<WsddConfigDialogBase*>(&channel), static_cast<WsddConfigDialogBase*>(&system)})
    {
        const QStringList newRow = dialog == &channel ? QStringList{"0.0.0.0,1"} : QStringList{"0.0.0.0"};
        // each tab's buttons work on that tab's table
        for (int tab = 0; tab < 3; ++tab)
        {
            SCOPED_TRACE(tab);
            QTableWidget* table = Tables(*dialog).at(tab);
            Button(*Page(*dialog, tab), "Add IP")->click();
            Button(*Page(*dialog, tab), "Add IP")->click();
            // Adding the two lists gives two equal rows, as each click appends one with the
            // starting values.
            EXPECT_EQ(Rows(*table), newRow + newRow);
            EXPECT_TRUE(table->item(1, 0)->flags() & Qt::ItemIsEditable);
            // Marks the second row, so that after the removal the survivor can be told from the
            // row that was taken out.
            table->item(1, 0)->setText("10.0.0.2");

            // With no current cell, "Remove" must leave both rows alone instead of picking one.
            table->setCurrentCell(-1, -1);
            Button(*Page(*dialog, tab), "Remove")->click();
            EXPECT_EQ(table->rowCount(), 2);
            table->setCurrentCell(0, 0);
            Button(*Page(*dialog, tab), "Remove")->click();
            ASSERT_EQ(table->rowCount(), 1);
            EXPECT_EQ(table->item(0, 0)->text(), "10.0.0.2");
        }
        // Checked again after the last tab: a button wired to another tab's table would have
        // changed a count that was already right.
        for (QTableWidget* table : Tables(*dialog))
        {
            EXPECT_EQ(table->rowCount(), 1);
        }
    }
}

TEST(FilterDialogs, RowWithAMissingCellIsNeitherCheckedNorSaved)
{
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    config->AddStaticEntry(Entry("10.0.0.5", 8012, "CHANNEL"));
    WsddChannelConfigDialog dialog(nullptr);
    dialog.SetConfig(config);
    QTableWidget* table = Tables(dialog).at(0);
    // The new row pushes the loaded one down to row 1 and gets an item in column 0 only. Its text
    // would raise a warning if the row were checked, so the accepted result proves it was skipped.
    table->insertRow(0);
    table->setItem(0, 0, new QTableWidgetItem("not an address"));

    const AcceptResult result = PressOk(dialog);
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_TRUE(result.accepted);
    // Only the loaded row is saved: port 8012 went in as channel 2 and comes back unchanged.
    EXPECT_EQ(Texts(dialog.GetConfig()->GetStaticList()), "10.0.0.5|8012|CHANNEL|");
}

TEST(FilterDialogs, EmptyTablesAcceptAtOnceAndCancelRejects)
{
    auto config = std::make_shared<ConfigWsddClient>(QStringLiteral("MaintenanceClient"));
    // A machine entry is not shown in the channel dialog, so the tables are empty although the
    // settings are not, and saving drops the entry.
    config->AddStaticEntry(Entry("10.0.0.5", 8012, "MACHINE"));
    WsddChannelConfigDialog dialog(nullptr);
    dialog.SetConfig(config);
    EXPECT_TRUE(PressOk(dialog).accepted);
    const ConfigWsddClientPtr saved = dialog.GetConfig();
    EXPECT_TRUE(saved->GetStaticList().GetEntries().isEmpty());
    EXPECT_TRUE(saved->GetBlackList().GetEntries().isEmpty());
    EXPECT_TRUE(saved->GetWhiteList().GetEntries().isEmpty());

    // Starts from Accepted, because Rejected is also a dialog's initial result and would prove
    // nothing about the click.
    dialog.setResult(QDialog::Accepted);
    Button(dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(FilterDialogs, WindowShape)
{
    WsddChannelConfigDialog channel(nullptr);
    WsddSystemConfigDialog system(nullptr);
    for (WsddConfigDialogBase* dialog :
         {static_cast<WsddConfigDialogBase*>(&channel), static_cast<WsddConfigDialogBase*>(&system)})
    {
        EXPECT_EQ(dialog->objectName(), "DarkDialog");
        EXPECT_TRUE(dialog->windowTitle().isEmpty());
        // Enter presses OK, and with autoDefault off "Cancel" does not take that role over when it
        // has the focus.
        EXPECT_TRUE(Button(*dialog, "OK")->isDefault());
        EXPECT_FALSE(Button(*dialog, "Cancel")->autoDefault());
        QTabWidget* tabs = dialog->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), "Static");
        EXPECT_EQ(tabs->tabText(1), "Blacklist");
        EXPECT_EQ(tabs->tabText(2), "Whitelist");
        EXPECT_NE(dialog->findChild<QFrame*>("HorizontalLine"), nullptr);
    }
    QTableWidget* table = Tables(channel).at(0);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "IP address");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Channel #");
    EXPECT_EQ(table->columnWidth(1), 100);
    // Machines are matched on any port, so their table has no second column.
    EXPECT_EQ(Tables(system).at(0)->columnCount(), 1);
}
