/*
 * Builds a dialog from a warning icon, a message, a list of items and a row of buttons, and turns
 * the clicked button into the dialog's result code. Both constructors hand over to Init, which
 * creates the widgets and records each button with its type in mButtons. ButtonClicked later looks
 * the sender up in that list and closes the dialog with the type's number. Captions come from one
 * shared table and are translated as the buttons are made.
 */
#include "vyxgui/FailedItemsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxgui/DialogBand_p.h"
#include "vyxgui/Messagebox.h"
#include "vyxgui/ScopedDialog.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
// Combined with the caller's flags by a bitwise or, so a caller can add window flags but not take
// these away.
const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
const int kInitialWidth = 500;
const int kInitialHeight = 160;

int Metric(BaseStyle::eMetricType metric)
{
    return BaseStyle::Metric(metric);
}
} // namespace

FailedItemsDialog::ButtonTypesText FailedItemsDialog::ButtonTypesText::mInstance;

FailedItemsDialog::ButtonTypesText::ButtonTypesText()
{
    Add(None, "");
    // The context must equal the class name that tr() uses in Init, or the lookup finds no
    // translation.
    Add(OK, QT_TRANSLATE_NOOP("VyxGui::FailedItemsDialog", "OK"));
    Add(Cancel, QT_TRANSLATE_NOOP("VyxGui::FailedItemsDialog", "Cancel"));
    Add(Yes, QT_TRANSLATE_NOOP("VyxGui::FailedItemsDialog", "Yes"));
    Add(No, QT_TRANSLATE_NOOP("VyxGui::FailedItemsDialog", "No"));
}

FailedItemsDialog::FailedItemsDialog(const QString& title, const QString& text, const QStringList& items,
                                     QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | kDialogFlags)
{
    Init(title, text, QString(), items, QList<ButtonType>() << OK, OK);
}

FailedItemsDialog::FailedItemsDialog(const QString& title, const QString& text, const QString& extraText,
                                     const QStringList& items, const QList<ButtonType>& buttonTypes,
                                     const ButtonType& defaultButton, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | kDialogFlags)
{
    Init(title, text, extraText, items, buttonTypes, defaultButton);
}

FailedItemsDialog::~FailedItemsDialog() = default;

// Runs once, from a constructor: it installs the dialog's layout and appends to mButtons without
// clearing it.
void FailedItemsDialog::Init(const QString& title, const QString& text, const QString& extraText,
                             const QStringList& items, const QList<ButtonType>& buttonTypes,
                             const ButtonType& defaultButton)
{
    const int elementHeight = Metric(BaseStyle::MetricElementHeight);
    const int elementSpacing = Metric(BaseStyle::MetricElementSpacing);
    const int marginLeft = Metric(BaseStyle::MetricFrameMarginLeft);
    const int marginRight = Metric(BaseStyle::MetricFrameMarginRight);
    const int outerMargin = Metric(BaseStyle::MetricOuterMargin);

    QFrame* contentFrame = NewDialogBand(this, marginLeft, marginRight);
    QGridLayout* contentLayout = new QGridLayout(contentFrame);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(elementSpacing);

    QLabel* iconLabel = new QLabel(contentFrame);
    iconLabel->setPixmap(Messagebox::standardIcon(Messagebox::Warning));
    // The icon spans rows 0 and 1, beside the message and the list; the optional extra text goes
    // to row 2, below the list.
    contentLayout->addWidget(iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    contentLayout->addWidget(new QLabel(text, contentFrame), 0, 1);

    QListWidget* itemList = new QListWidget(contentFrame);
    itemList->addItems(items);
    itemList->setSelectionMode(QAbstractItemView::NoSelection);
    // With neither selection nor focus the list is for reading, and the Tab key passes over it.
    itemList->setFocusPolicy(Qt::NoFocus);
    // An element height of 20 gives 3 * 20 + 1 = 61 pixels.
    itemList->setMinimumHeight(3 * elementHeight + 1);
    contentLayout->addWidget(itemList, 1, 1);

    if (!extraText.isEmpty())
    {
        QLabel* extraLabel = new QLabel(extraText, contentFrame);
        extraLabel->setFixedHeight(elementHeight);
        contentLayout->addWidget(extraLabel, 2, 1);
    }

    QFrame* buttonFrame = NewDialogBand(this, marginLeft, marginRight);
    QHBoxLayout* buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(elementSpacing);
    buttonLayout->addStretch();
    for (const ButtonType type : buttonTypes)
    {
        QPushButton* button = new QPushButton(tr(ButtonTypesText::mInstance.Text(type).c_str()), buttonFrame);
        button->setFixedSize(Metric(BaseStyle::MetricDialogButtonWidth), elementHeight);
        connect(button, &QPushButton::clicked, this, &FailedItemsDialog::ButtonClicked);
        // A lone button gets the focus whatever defaultButton says; with several, a default that
        // is not in the list gives none of them the focus here.
        if (type == defaultButton || buttonTypes.size() == 1)
        {
            button->setAutoDefault(true);
            button->setFocus();
        }
        mButtons.append(qMakePair(type, button));
        buttonLayout->addWidget(button);
    }

    QVBoxLayout* mainLayout = new QVBoxLayout(this);
    // Zero margins let the bands reach the dialog's side edges; the side margins are set on the
    // frames instead.
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addSpacing(Metric(BaseStyle::MetricLayoutSpacing));
    mainLayout->addWidget(contentFrame);
    mainLayout->addSpacing(outerMargin);
    mainLayout->addWidget(buttonFrame);
    mainLayout->addSpacing(outerMargin);

    resize(kInitialWidth, kInitialHeight);
    setWindowTitle(title);
}

void FailedItemsDialog::ButtonClicked()
{
    const QObject* clicked = sender();
    for (const QPair<ButtonType, QPushButton*>& entry : mButtons)
    {
        if (entry.second == clicked)
        {
            // OK is 1, the value of QDialog::Accepted, so done() also emits accepted(); Cancel,
            // Yes and No (2, 4, 8) emit finished() without accepted() or rejected().
            done(entry.first);
            return;
        }
    }
    // Reached when the sender is not a recorded button, for example on a direct call; it counts as
    // OK.
    done(OK);
}

int FailedItemsDialog::ShowItems(const QString& title, const QString& text, const QStringList& items,
                                 QWidget* parent)
{
    ScopedDialog<FailedItemsDialog> dialog(title, text, items, parent, Qt::WindowFlags());
    return dialog->exec();
}

} // namespace VyxGui
