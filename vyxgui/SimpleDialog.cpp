#include "vyxgui/SimpleDialog.h"

#include <stdexcept>

#include <QHBoxLayout>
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

QWidget* CheckedInnerWidget(QWidget* pInnerWidget)
{
    if (pInnerWidget == nullptr)
    {
        throw std::invalid_argument("passed NULL widget to SimpleDialog - invalid argument!");
    }
    return pInnerWidget;
}
} // namespace

SimpleDialog::SimpleDialog(QWidget* pInnerWidget, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mpInnerWidget(CheckedInnerWidget(pInnerWidget)), mpOkButton(nullptr),
      mpCancelButton(nullptr), mInsertPosition(0)
{
    DoLayout();
}

SimpleDialog::SimpleDialog(QWidget* pInnerWidget, const QString& okText, const QString& cancelText,
                           QWidget* parent, Qt::WindowFlags flags)
    : SimpleDialog(pInnerWidget, parent, flags)
{
    mpOkButton->setText(okText);
    mpCancelButton->setText(cancelText);
    if (cancelText.isEmpty())
    {
        mpCancelButton->hide();
    }
}

void SimpleDialog::SetOkButtonEnabled(bool enabled)
{
    mpOkButton->setEnabled(enabled);
}

QFrame* SimpleDialog::NewInnerFrame(QWidget* pWidget)
{
    QFrame* frame = NewDialogBand(this, Metric(BaseStyle::MetricFrameMarginLeft),
                                  Metric(BaseStyle::MetricFrameMarginRight));
    QVBoxLayout* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Metric(BaseStyle::MetricElementSpacing));
    layout->addWidget(pWidget);
    return frame;
}

void SimpleDialog::DoLayout()
{
    const int elementHeight = Metric(BaseStyle::MetricElementHeight);
    const int elementSpacing = Metric(BaseStyle::MetricElementSpacing);
    const int outerMargin = Metric(BaseStyle::MetricOuterMargin);

    QVBoxLayout* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(elementSpacing);

    mainLayout->addWidget(NewDialogGap(this, Metric(BaseStyle::MetricLayoutSpacing)));
    mInsertPosition = 1;
    mainLayout->addWidget(NewInnerFrame(mpInnerWidget));
    mInsertPosition = 2;
    mainLayout->addWidget(NewDialogGap(this, outerMargin));

    QFrame* buttonFrame = NewDialogBand(this, Metric(BaseStyle::MetricFrameMarginLeft),
                                        Metric(BaseStyle::MetricFrameMarginRight));
    buttonFrame->setFixedHeight(elementHeight);
    QHBoxLayout* buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(elementSpacing);
    buttonLayout->addStretch();
    const QSize buttonSize(Metric(BaseStyle::MetricDialogButtonWidth), elementHeight);
    mpOkButton = new QPushButton(QObject::tr("OK"), buttonFrame);
    mpOkButton->setFixedSize(buttonSize);
    mpCancelButton = new QPushButton(QObject::tr("Cancel"), buttonFrame);
    mpCancelButton->setFixedSize(buttonSize);
    buttonLayout->addWidget(mpOkButton);
    buttonLayout->addWidget(mpCancelButton);
    mainLayout->addWidget(buttonFrame);
    mainLayout->addWidget(NewDialogGap(this, outerMargin));

    QObject::connect(mpOkButton, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(mpCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SimpleDialog::AddInnerWidget(QWidget* pWidget)
{
    if (pWidget == nullptr)
    {
        return;
    }
    QBoxLayout* mainLayout = static_cast<QBoxLayout*>(layout());
    mainLayout->insertWidget(mInsertPosition, NewDialogGap(this, Metric(BaseStyle::MetricElementHeight)));
    mainLayout->insertWidget(mInsertPosition + 1, NewInnerFrame(pWidget));
    mInsertPosition += 2;
}

} // namespace VyxGui
