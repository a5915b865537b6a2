#pragma once

#include <QList>
#include <QStringList>

#include "vyxwsdd/libclientview/IConfigDialog.h"

class QCheckBox;

namespace VyxWsdd
{

// Chooses the local addresses on which discovery runs: one check box per listen address, and
// an unchecked box mutes that address. There is no "Cancel": closing the window rejects.
class WsddIpConfigDialog : public IConfigDialog
{
    Q_OBJECT

public:
    static const QString TXT_DESCRIPTION;
    static const QString TXT_SAVEBUTTON;

    // Every box starts checked.
    WsddIpConfigDialog(const QStringList& localIps, QWidget* parent);
    ~WsddIpConfigDialog() override;

    // Unchecks the box of every muted address (exact match); an empty pointer changes nothing.
    void SetConfig(VyxConfig::ConfigWsddClientPtr config) override;
    // A copy of the settings given to SetConfig whose muted list holds the unchecked boxes' addresses
    // alone; the other lists come along unchanged. Empty when no settings were given.
    VyxConfig::ConfigWsddClientPtr GetConfig() const override;

private slots:
    void SlotOnSaveClicked();

private:
    QList<QCheckBox*> mCheckBoxes;
    VyxConfig::ConfigWsddClientPtr mpConfig;
};

} // namespace VyxWsdd
