#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

#include "vyxgui/parameters/ParameterWidget.h"

class QLabel;
class QPushButton;

namespace VyxGui
{

// A file path: a label with the file's name and a button that opens a file dialog.
class ParameterWidgetPathSelection : public ParameterWidget
{
    Q_OBJECT

public:
    // What the browse dialog is opened with.
    struct BrowseRequest
    {
        QString title;
        QString directory;
        QString selectedFile;
        QStringList filters;
        QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    };
    // Runs the dialog modally; answers the selected files, or nothing when it was cancelled.
    using BrowseDialog = std::function<QStringList(QWidget* pParent, const BrowseRequest& rRequest)>;

    ParameterWidgetPathSelection(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                 QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    void Reset(VyxRaw::ParameterFacade facade) override;

    // Replaces the file dialog (tests answer it without a window); an empty hook restores it.
    static void SetBrowseDialog(BrowseDialog dialog);

public slots:
    void ButtonBrowseClicked();

protected:
    QLabel* mPathLabel;
    QPushButton* mBrowseButton;
};

} // namespace VyxGui
