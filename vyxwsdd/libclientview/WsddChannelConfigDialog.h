#pragma once

#include "vyxwsdd/libclientview/WsddConfigDialogBase.h"

namespace VyxWsdd
{

// Filter dialog for channel services: rows of an IP address and a channel number 1 to 16, which
// stands for the port 8010 + channel. Shows entries of the types "ALL" and "CHANNEL" and saves
// every row as a "CHANNEL" entry.
class WsddChannelConfigDialog : public WsddConfigDialogBase
{
    Q_OBJECT

public:
    explicit WsddChannelConfigDialog(QWidget* parent);

protected:
    bool ValidateServiceConcrete(const QString& text, QString& error) const override;
    void InsertTableRow(QTableWidget* table, const VyxConfig::ConfigWsddClientEntryPtr& entry) override;
    VyxConfig::ConfigWsddClientEntryPtr NewRowEntry() const override;
    VyxConfig::ConfigWsddClientEntryPtr EntryFromRow(const QTableWidget& table, int row) const override;
    bool CheckRow(const QTableWidget& table, int row, QString& error) const override;
};

} // namespace VyxWsdd
