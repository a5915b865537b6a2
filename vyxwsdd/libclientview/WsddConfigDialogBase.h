#pragma once

#include <QStringList>

#include "vyxwsdd/libclientview/IConfigDialog.h"

class QTableWidget;

namespace VyxWsdd
{

// The filter dialogs: the static entries, the black list and the white list of the discovery
// settings, each edited as a table on its own tab. Every row is checked on "OK"; the first row
// that fails is reported in a warning box and the dialog stays open with all edits.
class WsddConfigDialogBase : public IConfigDialog
{
    Q_OBJECT

public:
    // Appends the shown entries of the three lists to the tables (which are not cleared first);
    // an empty pointer changes nothing.
    void SetConfig(VyxConfig::ConfigWsddClientPtr config) override;
    // A copy of the settings given to SetConfig whose three lists are rebuilt from the tables;
    // the muted local addresses come along unchanged. Empty when no settings were given.
    VyxConfig::ConfigWsddClientPtr GetConfig() const override;

    // The common IPv4 address check (an optional port allowed), then the dialog's own rule.
    bool ValidateService(const QString& text, QString& error) const;

protected:
    explicit WsddConfigDialogBase(QWidget* parent);

    // Builds the window around three tables with the given column headers.
    void BuildWindow(const QStringList& headers);

    virtual bool ValidateServiceConcrete(const QString& text, QString& error) const = 0;
    // Shows one entry as a new last row; entries of a type the dialog does not show are left out.
    virtual void InsertTableRow(QTableWidget* table, const VyxConfig::ConfigWsddClientEntryPtr& entry) = 0;
    // Removes the row of the table's current cell, if there is one.
    virtual void DeleteCurrentTableRow(QTableWidget* table);

    // What "Add IP" puts into a new row.
    virtual VyxConfig::ConfigWsddClientEntryPtr NewRowEntry() const = 0;
    // The entry a row stands for; empty when one of its cells is missing.
    virtual VyxConfig::ConfigWsddClientEntryPtr EntryFromRow(const QTableWidget& table, int row) const = 0;
    // Checks one row; a row with a missing cell passes, since it is never saved.
    virtual bool CheckRow(const QTableWidget& table, int row, QString& error) const = 0;

    // Whether a table is there and the entry is of the type the dialog shows or "ALL".
    static bool IsShown(const QTableWidget* table, const VyxConfig::ConfigWsddClientEntryPtr& entry,
                        const char* type);
    // Appends a row of editable cells.
    static void AppendRow(QTableWidget* table, const QStringList& texts);
    // The text in double quotes followed by " is not a valid IPv4 address.".
    static QString InvalidAddress(const QString& text);

protected slots:
    void SlotAddStatic();
    void SlotDelStatic();
    void SlotAddBlacklist();
    void SlotDelBlacklist();
    void SlotAddWhitelist();
    void SlotDelWhitelist();
    virtual void SlotAccept();

protected:
    QTableWidget* mpBlackListTable;
    QTableWidget* mpWhiteListTable;
    QTableWidget* mpStaticTable;
    VyxConfig::ConfigWsddClientPtr mpConfig;
};

} // namespace VyxWsdd
