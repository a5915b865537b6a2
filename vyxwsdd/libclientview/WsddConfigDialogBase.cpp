/*
 * Builds the window with its three tables and carries entries from the settings object into them
 * and back. SetConfig keeps the object and passes its entries to the subclass's InsertTableRow;
 * GetConfig copies that object and refills the copy's lists through EntryFromRow. BuildWindow must
 * run before SetConfig, because the tables are null until then and IsShown turns entries away from
 * a null table. The OK button leads to SlotAccept, which accepts the dialog once the rows have
 * passed the subclass's CheckRow.
 */
#include "vyxwsdd/libclientview/WsddConfigDialogBase.h"
#include "vyxgui/WidgetHelpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "vyxgui/StylableTabWidget.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxWsdd
{
namespace
{

QPushButton* NewButton(const QString& text, QWidget* parent)
{
    QPushButton* button = new QPushButton(text, parent);
    button->setFixedSize(BaseStyle::ElementsWidth(3), BaseStyle::Metric(BaseStyle::MetricElementHeight));
    return button;
}

} // namespace

// The tables stay null here: the subclass's constructor knows the column headers and calls
// BuildWindow with them.
WsddConfigDialogBase::WsddConfigDialogBase(QWidget* parent)
    : IConfigDialog(parent, Qt::WindowFlags()), mpBlackListTable(nullptr), mpWhiteListTable(nullptr),
      mpStaticTable(nullptr)
{
}

void WsddConfigDialogBase::BuildWindow(const QStringList& headers)
{
    setObjectName(QStringLiteral("DarkDialog"));

    QPushButton* okButton = NewButton(tr("OK"), this);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    connect(okButton, &QPushButton::clicked, this, &WsddConfigDialogBase::SlotAccept);
    QPushButton* cancelButton = NewButton(tr("Cancel"), this);
    cancelButton->setDefault(false);
    // A push button in a QDialog is auto-default unless told otherwise and would take the Enter
    // key while it has the focus. With this off, Enter on Cancel goes to the default button, OK.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    buttonRow->addWidget(cancelButton);
    buttonRow->addWidget(okButton);

    QFrame* line = VyxGui::CreateHorizontalLine(this);

    VyxGui::StylableTabWidget* tabs = new VyxGui::StylableTabWidget(this);
    tabs->SetFixedTabWidth(BaseStyle::ElementsWidth(2));

    // Builds one tab and returns its table for the member that keeps it. The two slots passed in
    // must work on that same member, since the buttons know nothing of the table beside them.
    auto addTab = [this, tabs, &headers](const QString& title, void (WsddConfigDialogBase::*add)(),
                                         void (WsddConfigDialogBase::*remove)())
    {
        QWidget* page = new QWidget(tabs);
        QTableWidget* table = new QTableWidget(0, headers.size(), page);
        table->setHorizontalHeaderLabels(headers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // A dialog with a single header has no column 1 to size; column 0 takes the width that is
        // left.
        if (headers.size() > 1)
        {
            table->setColumnWidth(1, 100);
        }

        QPushButton* addButton = NewButton(tr("Add IP"), page);
        connect(addButton, &QPushButton::clicked, this, add);
        QPushButton* removeButton = NewButton(tr("Remove"), page);
        connect(removeButton, &QPushButton::clicked, this, remove);
        QHBoxLayout* row = new QHBoxLayout();
        row->addWidget(addButton);
        row->addWidget(removeButton);

        QVBoxLayout* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(table);
        pageLayout->addLayout(row);
        tabs->addTab(page, title);
        return table;
    };
    mpStaticTable = addTab(QStringLiteral("Static"), &WsddConfigDialogBase::SlotAddStatic,
                           &WsddConfigDialogBase::SlotDelStatic);
    mpBlackListTable = addTab(QStringLiteral("Blacklist"), &WsddConfigDialogBase::SlotAddBlacklist,
                              &WsddConfigDialogBase::SlotDelBlacklist);
    mpWhiteListTable = addTab(QStringLiteral("Whitelist"), &WsddConfigDialogBase::SlotAddWhitelist,
                              &WsddConfigDialogBase::SlotDelWhitelist);

    QVBoxLayout* layout = NewDialogLayout();
    layout->addWidget(tabs);
    layout->addWidget(line);
    layout->addLayout(buttonRow);
}

void WsddConfigDialogBase::SetConfig(VyxConfig::ConfigWsddClientPtr config)
{
    if (!config)
    {
        return;
    }
    mpConfig = config;
    // Rows are appended, so a second call with the same settings would list each shown entry
    // twice.
    for (const VyxConfig::ConfigWsddClientEntryPtr& entry : config->GetBlackList().GetEntries())
    {
        InsertTableRow(mpBlackListTable, entry);
    }
    for (const VyxConfig::ConfigWsddClientEntryPtr& entry : config->GetWhiteList().GetEntries())
    {
        InsertTableRow(mpWhiteListTable, entry);
    }
    for (const VyxConfig::ConfigWsddClientEntryPtr& entry : config->GetStaticList().GetEntries())
    {
        InsertTableRow(mpStaticTable, entry);
    }
}

VyxConfig::ConfigWsddClientPtr WsddConfigDialogBase::GetConfig() const
{
    if (!mpConfig)
    {
        // Without settings there is no name to save them under.
        return VyxConfig::ConfigWsddClientPtr();
    }
    auto config = std::make_shared<VyxConfig::ConfigWsddClient>(*mpConfig);
    // Without tables there are no edits, so the copy goes back with its lists as they were.
    if (!mpBlackListTable || !mpWhiteListTable || !mpStaticTable)
    {
        return config;
    }
    // The copy still carries the entries it was read with; the rows would otherwise be added on
    // top of them.
    config->ClearBlackList();
    config->ClearWhiteList();
    config->ClearStaticList();
    // Walks the rows from top to bottom, so the entries are added in table order. The type of
    // "add" is left open because each lambda below has a type of its own.
    const auto collect = [this](const QTableWidget& table, auto add)
    {
        for (int row = 0; row < table.rowCount(); ++row)
        {
            if (VyxConfig::ConfigWsddClientEntryPtr entry = EntryFromRow(table, row))
            {
                add(entry);
            }
        }
    };
    collect(*mpBlackListTable, [&config](const auto& entry) { config->AddBlackListEntry(entry); });
    collect(*mpWhiteListTable, [&config](const auto& entry) { config->AddWhiteListEntry(entry); });
    collect(*mpStaticTable, [&config](const auto& entry) { config->AddStaticEntry(entry); });
    return config;
}

bool WsddConfigDialogBase::ValidateService(const QString& text, QString& error) const
{
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,3}\\.){3}\\d{1,3}(:\\d{1,})?")));
    static const QRegularExpression port(QStringLiteral(":\\d{1,}"));

    if (!address.match(text).hasMatch())
    {
        error = InvalidAddress(text);
        return false;
    }
    const QString withoutPort = QString(text).remove(port);
    for (const QString& part : withoutPort.split(QLatin1Char('.'), Qt::KeepEmptyParts))
    {
        // Only the upper limit needs a test, as the pattern has let through nothing but digits.
        if (part.toInt(nullptr, 10) >= 256)
        {
            error = InvalidAddress(withoutPort);
            return false;
        }
    }
    return ValidateServiceConcrete(text, error);
}

void WsddConfigDialogBase::DeleteCurrentTableRow(QTableWidget* table)
{
    if (!table)
    {
        return;
    }
    const int row = table->currentRow();
    if (row < 0)
    {
        return;
    }
    // Taking an item out of the table passes its ownership to this method, which therefore deletes
    // it. A missing cell gives a null pointer, which qDeleteAll accepts.
    QList<QTableWidgetItem*> cells;
    for (int column = 0; column < table->columnCount(); ++column)
    {
        cells.append(table->takeItem(row, column));
    }
    table->removeRow(row);
    qDeleteAll(cells);
}

bool WsddConfigDialogBase::IsShown(const QTableWidget* table,
                                   const VyxConfig::ConfigWsddClientEntryPtr& entry, const char* type)
{
    // The pointers are tested first, since the entry is dereferenced for its type right after.
    return table && entry &&
           (entry->GetType() == QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_ALL) ||
            entry->GetType() == QLatin1String(type));
}

void WsddConfigDialogBase::AppendRow(QTableWidget* table, const QStringList& texts)
{
    // The row count before the insertion is the index of the new last row: with two rows present,
    // the new one is row 2.
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
    {
        QTableWidgetItem* cell = new QTableWidgetItem(texts.at(column));
        cell->setFlags(cell->flags() | Qt::ItemIsEditable);
        // The table owns the cell from here on and deletes it with the row or with itself.
        table->setItem(row, column, cell);
    }
}

QString WsddConfigDialogBase::InvalidAddress(const QString& text)
{
    return QLatin1Char('"') + text + QStringLiteral("\" is not a valid IPv4 address.");
}

void WsddConfigDialogBase::SlotAddStatic()
{
    // A new row takes the same way as one read from the settings, including the type filter in
    // InsertTableRow.
    InsertTableRow(mpStaticTable, NewRowEntry());
}

void WsddConfigDialogBase::SlotDelStatic()
{
    DeleteCurrentTableRow(mpStaticTable);
}

void WsddConfigDialogBase::SlotAddBlacklist()
{
    InsertTableRow(mpBlackListTable, NewRowEntry());
}

void WsddConfigDialogBase::SlotDelBlacklist()
{
    DeleteCurrentTableRow(mpBlackListTable);
}

void WsddConfigDialogBase::SlotAddWhitelist()
{
    InsertTableRow(mpWhiteListTable, NewRowEntry());
}

void WsddConfigDialogBase::SlotDelWhitelist()
{
    DeleteCurrentTableRow(mpWhiteListTable);
}

void WsddConfigDialogBase::SlotAccept()
{
    // Goes through the black list, the white list and then the static entries, and stops at the
    // first row that fails, so the user sees one message per press of OK.
    for (const QTableWidget* table : {mpBlackListTable, mpWhiteListTable, mpStaticTable})
    {
        for (int row = 0; table && row < table->rowCount(); ++row)
        {
            QString error;
            if (!CheckRow(*table, row, error))
            {
                // On the heap: the dialog, and the box with it, may be deleted while the box runs.
                const QPointer<QMessageBox> box =
                    new QMessageBox(QMessageBox::Warning, QString(), error, QMessageBox::Ok, this);
                box->setDefaultButton(QMessageBox::Ok);
                box->exec();
                // If the dialog was deleted meanwhile, it took the box along and the pointer is
                // null, which delete ignores. Nothing after this line may touch a member, because
                // the dialog itself may be gone.
                delete box.data();
                return;
            }
        }
    }
    accept();
}

} // namespace VyxWsdd
