/*
 * Converts between the channel numbers shown in the table and the ports kept in the entries.
 * InsertTableRow subtracts the offset of 8010 and PortText adds it again, for EntryFromRow as well
 * as CheckRow, so a row is checked in the same "address:port" form in which it is saved. CheckRow
 * hands that text to the base's ValidateService, which calls back into ValidateServiceConcrete for
 * the port range.
 */
#include "vyxwsdd/libclientview/WsddChannelConfigDialog.h"

#include <QTableWidget>

namespace VyxWsdd
{
namespace
{

// Channel n is the port 8010 + n. Counted in 64 bits: the texts come from the user and the file.
const qint64 kPortOffset = 8010;
const int kFirstPort = 8011;
const int kLastPort = 8026;

QString PortText(const QString& ip, int channel)
{
    return ip + QLatin1Char(':') + QString::number(qint64(channel) + kPortOffset);
}

} // namespace

WsddChannelConfigDialog::WsddChannelConfigDialog(QWidget* parent) : WsddConfigDialogBase(parent)
{
    BuildWindow({QStringLiteral("IP address"), QStringLiteral("Channel #")});
}

bool WsddChannelConfigDialog::ValidateServiceConcrete(const QString& text, QString& error) const
{
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
    {
        return false;
    }
    bool isNumber = false;
    const int port = parts.at(1).toInt(&isNumber, 10);
    if (!isNumber)
    {
        error = QLatin1Char('"') + parts.at(1) + QStringLiteral("\" is not a valid port.");
        return false;
    }
    if (port < kFirstPort || port > kLastPort)
    {
        // The message names the channel the user typed, not the port: 8027 is reported as channel
        // "17".
        error = QStringLiteral("Channel number \"") + QString::number(qint64(port) - kPortOffset) +
                QStringLiteral("\" is out of range.");
        return false;
    }
    const QString& address = parts.at(0);
    if (address == QLatin1String("0.0.0.0") ||
        address.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() != 4)
    {
        error = InvalidAddress(address);
        return false;
    }
    return true;
}

void WsddChannelConfigDialog::InsertTableRow(QTableWidget* table,
                                             const VyxConfig::ConfigWsddClientEntryPtr& entry)
{
    if (!IsShown(table, entry, VyxConfig::ConfigWsddClientEntry::TYPE_CHANNEL))
    {
        return;
    }
    AppendRow(table, {entry->GetIP(), QString::number(qint64(entry->GetPort()) - kPortOffset)});
}

VyxConfig::ConfigWsddClientEntryPtr WsddChannelConfigDialog::NewRowEntry() const
{
    // The type has to be one that IsShown lets through, or "Add IP" would add no row. The first
    // port appears as channel 1.
    return std::make_shared<VyxConfig::ConfigWsddClientEntry>(
        QStringLiteral("0.0.0.0"), kFirstPort, QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_CHANNEL),
        QString());
}

VyxConfig::ConfigWsddClientEntryPtr WsddChannelConfigDialog::EntryFromRow(const QTableWidget& table,
                                                                          int row) const
{
    const QTableWidgetItem* ip = table.item(row, 0);
    const QTableWidgetItem* channel = table.item(row, 1);
    if (!ip || !channel)
    {
        // GetConfig skips a row that yields an empty pointer.
        return VyxConfig::ConfigWsddClientEntryPtr();
    }
    return std::make_shared<VyxConfig::ConfigWsddClientEntry>(
        PortText(ip->text(), channel->text().toInt(nullptr, 10)),
        QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_CHANNEL), QString());
}

bool WsddChannelConfigDialog::CheckRow(const QTableWidget& table, int row, QString& error) const
{
    const QTableWidgetItem* ip = table.item(row, 0);
    const QTableWidgetItem* channel = table.item(row, 1);
    if (!ip || !channel)
    {
        return true;
    }
    bool isNumber = false;
    const int number = channel->text().toInt(&isNumber, 10);
    // Tested here because toInt returns 0 for text that is no number, and the message should quote
    // the cell itself.
    if (!isNumber)
    {
        error = channel->text() + QStringLiteral(" is not a valid port.");
        return false;
    }
    return ValidateService(PortText(ip->text(), number), error);
}

} // namespace VyxWsdd
