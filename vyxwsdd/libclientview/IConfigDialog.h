#pragma once

#include <QDialog>
#include <QVBoxLayout>

#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"
#include "vyxstyle/BaseStyle.h"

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

protected:
    // The dialog's own column, with the style's margin and spacing, fixing the dialog to its size.
    QVBoxLayout* NewDialogLayout()
    {
        QVBoxLayout* layout = new QVBoxLayout(this);
        const int margin = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(BaseStyle::Metric(BaseStyle::MetricLayoutSpacing));
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return layout;
    }
};

} // namespace VyxWsdd
