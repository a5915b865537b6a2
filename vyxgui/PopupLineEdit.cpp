/*
 * Keeps the committed value in mText, apart from what is being typed. The constructor builds the
 * dialog once for reuse. Typing reaches SlotTextChanged, which moves the new text into the
 * dialog's edit, puts the committed text back into the small one and runs the dialog. Acceptance
 * copies the dialog's text to mText and the small edit and then signals; rejection changes
 * neither.
 */
#include "vyxgui/PopupLineEdit.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include "vyxgui/WidgetHelpers.h"

namespace VyxGui
{
namespace
{
const int kHeight = 15;
const int kButtonWidth = 93;
const int kPopupEditMinimumWidth = 189;
const int kFrameSideMargin = 3;
const int kSpacing = 3;

QFrame* MakeBand(QDialog* dialog)
{
    QFrame* frame = new QFrame(dialog);
    frame->setContentsMargins(kFrameSideMargin, 0, kFrameSideMargin, 0);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    return frame;
}

QHBoxLayout* MakeBandLayout(QFrame* frame)
{
    QHBoxLayout* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    return layout;
}
} // namespace

PopupLineEdit::PopupLineEdit(const QString& caption, QWidget* parent)
    : QWidget(parent), mpEdit(nullptr), mpDialog(nullptr), mpPopupEdit(nullptr)
{
    mpEdit = new QLineEdit(this);
    QBoxLayout* layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mpEdit);

    // A child of the edit, so it is deleted with this widget, even while it runs modally.
    mpDialog = new QDialog(mpEdit, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    QFrame* inputFrame = MakeBand(mpDialog);
    QLabel* label = new QLabel(caption, inputFrame);
    mpPopupEdit = new QLineEdit(mpEdit->text(), inputFrame);
    // The wider of caption and button width: a caption 120 pixels wide gets 120, one of 40 gets
    // 93.
    label->setFixedSize(qMax(fontMetrics().horizontalAdvance(caption), kButtonWidth), kHeight);
    mpPopupEdit->setMinimumWidth(kPopupEditMinimumWidth);
    mpPopupEdit->selectAll();
    QHBoxLayout* inputLayout = MakeBandLayout(inputFrame);
    inputLayout->addWidget(label);
    inputLayout->addWidget(mpPopupEdit);

    QFrame* buttonFrame = MakeBand(mpDialog);
    QPushButton* ok = new QPushButton(tr("OK"), buttonFrame);
    QPushButton* cancel = new QPushButton(tr("Cancel"), buttonFrame);
    ok->setFixedSize(kButtonWidth, kHeight);
    cancel->setFixedSize(kButtonWidth, kHeight);
    QHBoxLayout* buttonLayout = MakeBandLayout(buttonFrame);
    buttonLayout->addStretch();
    buttonLayout->addWidget(ok);
    buttonLayout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, mpDialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, mpDialog, &QDialog::reject);

    QVBoxLayout* dialogLayout = new QVBoxLayout(mpDialog);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addSpacing(10);
    dialogLayout->addWidget(inputFrame);
    dialogLayout->addSpacing(15);
    dialogLayout->addWidget(buttonFrame);
    dialogLayout->addSpacing(15);

    mpDialog->setWindowTitle(QStringLiteral("Enter %1").arg(caption.toLower()));
    // Must follow the last addition to the layout, whose minimum height now includes both bands
    // and 40 pixels of spacing; the width stays resizable.
    mpDialog->setFixedHeight(dialogLayout->minimumSize().height());

    // Queued: the popup opens only after the key press that changed the text is fully handled.
    connect(mpEdit, &QLineEdit::textEdited, this, &PopupLineEdit::SlotTextChanged, Qt::QueuedConnection);
}

QString PopupLineEdit::GetText() const
{
    return mpEdit->text();
}

void PopupLineEdit::SetText(const QString& text)
{
    // QLineEdit::setText does not emit textEdited, so no popup opens. One already open keeps its
    // text, and accepting it replaces this value.
    mText = text;
    mpEdit->setText(text);
}

void PopupLineEdit::SetMaxLength(int length)
{
    mpEdit->setMaxLength(length);
    mpPopupEdit->setMaxLength(length);
}

void PopupLineEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mpEdit->resize(event->size());
}

void PopupLineEdit::SlotTextChanged(const QString& rText)
{
    // Typing that ends at the committed text needs no popup.
    if (rText == mText)
    {
        return;
    }
    mpPopupEdit->setText(rText);
    mpPopupEdit->setFocus(Qt::OtherFocusReason);
    mpPopupEdit->setCursorPosition(mpEdit->cursorPosition());
    mpPopupEdit->setSelection(0, 0);
    // Takes the typing back out, so that a rejected dialog leaves the committed text showing.
    mpEdit->setText(mText);

    if (parentWidget())
    {
        AdjustPosition(parentWidget(), this, mpDialog, 0, -mpDialog->sizeHint().height());
    }
    QPointer<PopupLineEdit> self(this);
    const int result = mpDialog->exec();
    // The widget may have been deleted while the dialog ran.
    if (!self || result != QDialog::Accepted)
    {
        return;
    }
    // Read from the popup, as the user may have gone on editing there. Both copies are set before
    // the signal, so handlers that call GetText get the new value.
    mText = mpPopupEdit->text();
    mpEdit->setText(mText);
    emit EditingFinished();
}

} // namespace VyxGui
