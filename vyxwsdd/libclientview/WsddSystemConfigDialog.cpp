/*
 * Supplies the machine-specific steps of a filter dialog whose window and tables come from the
 * base class. InsertTableRow turns an entry into a one-cell row and EntryFromRow turns the row
 * back into an entry, while CheckRow hands the cell's text to ValidateService.
 */
#include "vyxwsdd/libclientview/WsddSystemConfigDialog.h"

#include <QTableWidget>

namespace VyxWsdd
{

WsddSystemConfigDialog::WsddSystemConfigDialog(QWidget* parent) : WsddConfigDialogBase(parent)
{
    BuildWindow({QStringLiteral("IP address")});
}

bool WsddSystemConfigDialog::ValidateServiceConcrete(const QString& text, QString& error) const
{
    // A machine is matched on any port, so a port is refused here.
    if (text == QLatin1String("0.0.0.0") || text.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() != 4 ||
        text.contains(QLatin1Char(':')))
    {
        error = InvalidAddress(text);
        return false;
    }
    return true;
}

void WsddSystemConfigDialog::InsertTableRow(QTableWidget* table,
                                            const VyxConfig::ConfigWsddClientEntryPtr& entry)
{
    if (!IsShown(table, entry, VyxConfig::ConfigWsddClientEntry::TYPE_MACHINE))
    {
        return;
    }
    AppendRow(table, {entry->GetIP()});
}

VyxConfig::ConfigWsddClientEntryPtr WsddSystemConfigDialog::NewRowEntry() const
{
    // The starting address is one ValidateServiceConcrete refuses, so a new row has to be edited
    // before it passes.
    return std::make_shared<VyxConfig::ConfigWsddClientEntry>(
        QStringLiteral("0.0.0.0"), -1, QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_MACHINE),
        QString());
}

VyxConfig::ConfigWsddClientEntryPtr WsddSystemConfigDialog::EntryFromRow(const QTableWidget& table,
                                                                         int row) const
{
    const QTableWidgetItem* ip = table.item(row, 0);
    // A row without a cell gives a null entry; CheckRow lets the same row pass and leaves error
    // untouched.
    if (!ip)
    {
        return VyxConfig::ConfigWsddClientEntryPtr();
    }
    return std::make_shared<VyxConfig::ConfigWsddClientEntry>(
        ip->text(), QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_MACHINE), QString());
}

bool WsddSystemConfigDialog::CheckRow(const QTableWidget& table, int row, QString& error) const
{
    const QTableWidgetItem* ip = table.item(row, 0);
    return !ip || ValidateService(ip->text(), error);
}

} // namespace VyxWsdd
