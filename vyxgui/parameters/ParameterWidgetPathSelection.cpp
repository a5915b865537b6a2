/*
 * Lets the user pick a file for a path parameter and shows the file's name. A click on the button
 * splits the current path into a request, runs the dialog or the hook set in its place, reports
 * the chosen file through ValueChanged, then stores it in the facade and refreshes the label
 * through Reset. SetValue and GetValue are the base's neutral ones here, so a new path from
 * outside is shown through Reset.
 */
#include "vyxgui/parameters/ParameterWidgetPathSelection.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "vyxgui/ScopedDialog.h"
#include "vyxraw/ParameterPath.h"

namespace VyxGui
{

namespace
{

QStringList RunFileDialog(QWidget* pParent, const ParameterWidgetPathSelection::BrowseRequest& rRequest)
{
    ScopedDialog<QFileDialog> dialog(pParent, QString(), QString(), QString());
    dialog->setWindowTitle(rRequest.title);
    dialog->setAutoFillBackground(true);
    dialog->setBackgroundRole(QPalette::Base);
    dialog->setFileMode(rRequest.fileMode);
    dialog->setNameFilters(rRequest.filters);
    dialog->setDirectory(rRequest.directory);
    dialog->selectFile(rRequest.selectedFile);
    // a dialog that went with its parent counts as cancelled
    if (dialog->exec() != QDialog::Accepted || !dialog)
    {
        return {};
    }
    return dialog->selectedFiles();
}

// One hook shared by all editors of this class, created on first use. While it is empty,
// ButtonBrowseClicked runs the real dialog.
ParameterWidgetPathSelection::BrowseDialog& BrowseDialogHook()
{
    static ParameterWidgetPathSelection::BrowseDialog hook;
    return hook;
}

} // namespace

ParameterWidgetPathSelection::ParameterWidgetPathSelection(VyxRaw::Pid pid,
                                                           const VyxRaw::ParameterFacade& rFacade,
                                                           QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mPathLabel(nullptr), mBrowseButton(nullptr)
{
    ParameterWidgetPathSelection::Init();
}

void ParameterWidgetPathSelection::SetBrowseDialog(BrowseDialog dialog)
{
    BrowseDialogHook() = std::move(dialog);
}

void ParameterWidgetPathSelection::Init()
{
    mPathLabel = new QLabel(mFacade.IsEmpty() ? QString() : mFacade->mValue.toString());
    mPathLabel->setFrameShape(QFrame::Panel);
    mPathLabel->setFrameShadow(QFrame::Plain);
    mPathLabel->setEnabled(false);
    mPathLabel->setFixedSize(226, 15);
    mBrowseButton = new QPushButton(QStringLiteral("..."));
    mBrowseButton->setFixedSize(21, 15);
    QHBoxLayout* pRow = NewRow();
    pRow->addWidget(mNameLabel, 1);
    pRow->addWidget(mPathLabel, 0);
    pRow->addWidget(mBrowseButton, 0);
    setLayout(pRow);
    connect(mBrowseButton, &QPushButton::clicked, this, &ParameterWidgetPathSelection::ButtonBrowseClicked);
}

void ParameterWidgetPathSelection::Reset(VyxRaw::ParameterFacade facade)
{
    mPathLabel->clear();
    const QString text = facade.IsEmpty() ? QString() : facade->ValueToString(facade->mValue);
    const QFileInfo info(text);
    // Shows the name without its folder, and just for an existing file: "/a/b.raw" appears as
    // "b.raw" if it is there, otherwise the label stays blank.
    if (!text.isEmpty() && info.isFile())
    {
        mPathLabel->setText(info.fileName());
    }
    TakeOver(facade);
    ApplyEditableRule();
}

void ParameterWidgetPathSelection::ButtonBrowseClicked()
{
    const auto* pPath = mFacade.As<VyxRaw::ParameterPath>();
    const QString path = mFacade.IsEmpty() ? QString() : mFacade->ValueToString(mFacade->mValue);
    // For "/a/b.raw" the last slash is at 2, which gives the directory "/a/" and the file "b.raw".
    // Without a slash the index is -1, so the whole text becomes the file and the directory stays
    // empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));

    BrowseRequest request;
    request.filters = pPath ? pPath->mFilters : QStringList();
    request.selectedFile = path.mid(slash + 1);
    request.directory = slash < 0 ? QString() : path.left(slash + 1);
    request.title = pPath && !pPath->mDialogTitle.isEmpty() ? pPath->mDialogTitle : tr("Select file");
    request.fileMode = QFileDialog::ExistingFile;

    // The dialog runs a loop and the signal's receivers may rebuild the form: either may delete
    // this editor.
    const QPointer<ParameterWidgetPathSelection> self(this);
    const BrowseDialog& rHook = BrowseDialogHook();
    const QStringList files = rHook ? rHook(this, request) : RunFileDialog(this, request);
    // A cancelled dialog answers an empty list, for which value(0) gives an empty string instead
    // of failing. If several files come back, the first one counts.
    const QString file = files.value(0);
    if (!self || file.isEmpty())
    {
        return;
    }
    const QVariant value(file);
    // Sent before the new path is stored below, so receivers run while this editor has not yet
    // taken it over. The guard is checked again afterwards, before any member is touched.
    emit ValueChanged(mPid, value);
    if (!self)
    {
        return;
    }
    if (!mFacade.IsEmpty())
    {
        mFacade->mValue = value;
    }
    Reset(mFacade);
}

} // namespace VyxGui
