#pragma once

#include "vyxwsdd/libclientview/WsddConfigDialogBase.h"

namespace VyxWsdd
{

// Filter dialog for machines: rows of an IP address alone (any port). Shows entries of the
// types "ALL" and "MACHINE" and saves every row as a "MACHINE" entry.
class WsddSystemConfigDialog : public WsddConfigDialogBase
{
    Q_OBJECT

public:
    explicit WsddSystemConfigDialog(QWidget* parent);

protected:
    bool ValidateServiceConcrete(const QString& text, QString& error) const override;
    void InsertTableRow(QTableWidget* table, const VyxConfig::ConfigWsddClientEntryPtr& entry) override;
    VyxConfig::ConfigWsddClientEntryPtr NewRowEntry() const override;
    VyxConfig::ConfigWsddClientEntryPtr EntryFromRow(const QTableWidget& table, int row) const override;
    bool CheckRow(const QTableWidget& table, int row, QString& error) const override;
};

} // namespace VyxWsdd
