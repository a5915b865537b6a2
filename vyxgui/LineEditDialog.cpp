/*
 * Builds a modest dialog of two bands, a labelled edit above OK and Cancel, and hands out the
 * edit's text. The constructor creates both bands, and GenerateLineEditFrame sets mpLineEdit on
 * the way, so it has to run before Text is called. The buttons go straight to accept and reject,
 * so the caller learns the outcome from the dialog's result.
 */
#include "vyxgui/LineEditDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxgui/DialogBand_p.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
int Metric(BaseStyle::eMetricType metric)
{
    return BaseStyle::Metric(metric);
}

QFrame* NewBand(QWidget* parent)
{
    const int margin = Metric(BaseStyle::MetricElementSpacing);
    return NewDialogBand(parent, margin, margin);
}

QHBoxLayout* NewRowLayout(QFrame* band)
{
    QHBoxLayout* layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Metric(BaseStyle::MetricElementSpacing));
    return layout;
}
} // namespace

// The given flags only add to the dialog, title and system menu flags. mSelectAll has to be set
// before the body, because GenerateLineEditFrame reads it.
LineEditDialog::LineEditDialog(const QString& title, const QString& label, const QString& text,
                               int cursorPosition, QWidget* parent, Qt::WindowFlags flags, bool selectAll)
    : QDialog(parent, flags | Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      mpLineEdit(nullptr), mSelectAll(selectAll)
{
    QVBoxLayout* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addSpacing(Metric(BaseStyle::MetricLayoutSpacing));
    mainLayout->addWidget(GenerateLineEditFrame(label, text, cursorPosition));
    mainLayout->addSpacing(Metric(BaseStyle::MetricOuterMargin));
    mainLayout->addWidget(GenerateButtonFrame());
    mainLayout->addSpacing(Metric(BaseStyle::MetricOuterMargin));

    setWindowTitle(title);
    // Taken only after every band and gap is in the layout, since a later row would not be
    // counted. The width stays free.
    setFixedHeight(mainLayout->minimumSize().height());
}

QString LineEditDialog::Text() const
{
    // Returns the typed text after Cancel too, so check the result first.
    return mpLineEdit->text();
}

QFrame* LineEditDialog::GenerateLineEditFrame(const QString& label, const QString& text, int cursorPosition)
{
    const int elementHeight = Metric(BaseStyle::MetricElementHeight);
    QFrame* band = NewBand(this);

    QLabel* labelWidget = new QLabel(label, band);
    labelWidget->setFixedHeight(elementHeight);
    labelWidget->setMinimumWidth(Metric(BaseStyle::MetricDialogButtonWidth));

    mpLineEdit = new QLineEdit(text, band);
    mpLineEdit->setMinimumWidth(BaseStyle::ElementsWidth(4));
    mpLineEdit->setFixedHeight(elementHeight);
    mpLineEdit->setCursorPosition(cursorPosition);
    if (mSelectAll)
    {
        // Selecting all moves the cursor to the end, so cursorPosition counts only without
        // selectAll.
        mpLineEdit->selectAll();
    }

    QHBoxLayout* layout = NewRowLayout(band);
    layout->addWidget(labelWidget);
    layout->addWidget(mpLineEdit);
    return band;
}

QFrame* LineEditDialog::GenerateButtonFrame()
{
    const QSize buttonSize(Metric(BaseStyle::MetricDialogButtonWidth),
                           Metric(BaseStyle::MetricElementHeight));
    QFrame* band = NewBand(this);

    QPushButton* okButton = new QPushButton(tr("OK"), band);
    // OK also comes before Cancel in the focus chain, so Return in the edit presses it.
    okButton->setAutoDefault(true);
    okButton->setFixedSize(buttonSize);
    QPushButton* cancelButton = new QPushButton(tr("Cancel"), band);
    cancelButton->setFixedSize(buttonSize);

    QHBoxLayout* layout = NewRowLayout(band);
    layout->addStretch();
    layout->addWidget(okButton);
    layout->addWidget(cancelButton);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    return band;
}

} // namespace VyxGui
