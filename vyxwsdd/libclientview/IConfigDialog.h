#pragma once

#include <QDialog>

#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"

namespace VyxWsdd
{

// A dialog that edits the discovery settings: it is handed the settings read from the file and,
// once accepted, gives back an edited copy to be written.
class IConfigDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    virtual void SetConfig(VyxConfig::ConfigWsddClientPtr config) = 0;
    // A new settings object carrying the dialog's edits; the one given to SetConfig stays as it was.
    virtual VyxConfig::ConfigWsddClientPtr GetConfig() const = 0;
};

} // namespace VyxWsdd
