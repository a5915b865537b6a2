/*
 * Pairs a text edit with a button that opens a file dialog; the edit's text is the choice itself.
 * ChoiceChanged follows each change of the text, while ChoiceFinished is held back as long as the
 * edit has the focus. SetChoice and the dialog both write through the edit, so their changes reach
 * receivers over the same textChanged connections.
 */
#include "vyxgui/FileDirChooser.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "vyxgui/WidgetFactory.h"

namespace VyxGui
{
namespace CustomWidgets
{
namespace
{
const int kButtonWidth = 18;
// The button and the layout's spacing.
const int kButtonShare = kButtonWidth + 3;
} // namespace

FileDirChooser::FileDirChooser(QWidget* parent, QFileDialog::FileMode fileMode, const QString& caption,
                               int width)
    : QWidget(parent), mFileMode(fileMode), mCaption(caption), mpEdit(nullptr), mpButton(nullptr)
{
    QHBoxLayout* layout = WidgetFactory::CreateHorizontalLayout(this);
    // A width of 200 leaves 200 - 21 = 179 for the edit; a width below 1 is passed on as 0.
    mpEdit = WidgetFactory::CreateLineEdit(layout, width < 1 ? 0 : width - kButtonShare, QString());
    if (mpEdit)
    {
        connect(mpEdit, &QLineEdit::textChanged, this, &FileDirChooser::ChoiceChanged);
        connect(mpEdit, &QLineEdit::textChanged, this, &FileDirChooser::TextChanged);
        connect(mpEdit, &QLineEdit::editingFinished, this, &FileDirChooser::TextChanged);
    }
    mpButton = WidgetFactory::CreateButton(layout, QObject::tr("..."), kButtonWidth, caption);
    if (mpButton)
    {
        connect(mpButton, &QPushButton::clicked, this, &FileDirChooser::DialogButtonClicked);
    }
}

void FileDirChooser::SetChoice(const QString& text)
{
    // Equal text is dropped, so a receiver can write the choice back without a loop.
    if (!mpEdit || text == mpEdit->text())
    {
        return;
    }
    const int cursor = mpEdit->cursorPosition();
    mpEdit->setText(text);
    // setText() moved the cursor to the end; an old position beyond the new text is clamped to its
    // length.
    mpEdit->setCursorPosition(cursor);
}

void FileDirChooser::DialogButtonClicked()
{
    // Only a real press: a click gives the button the focus.
    if (!mpEdit || !mpButton || !mpButton->hasFocus())
    {
        return;
    }
    // the owner may delete the chooser while the dialog runs
    const QPointer<FileDirChooser> self(this);
    const QString choice =
        WidgetFactory::FileDialog(mCaption, mFileMode, mpEdit->text(), QString(), QString(), QString());
    if (!self)
    {
        return;
    }
    if (!choice.isEmpty())
    {
        mpEdit->setText(choice);
    }
    // Sent even when the dialog returned nothing and the text is unchanged.
    emit ChoiceChanged(mpEdit->text());
}

void FileDirChooser::TextChanged()
{
    // During typing the edit has the focus and nothing is sent; leaving it fires editingFinished
    // with the focus already gone.
    if (mpEdit && !mpEdit->hasFocus())
    {
        emit ChoiceFinished(mpEdit->text());
    }
}

} // namespace CustomWidgets
} // namespace VyxGui
