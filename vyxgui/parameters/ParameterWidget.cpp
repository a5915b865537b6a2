/*
 * Supplies what the single-row editors share: the name label, two hidden buttons, the fixed size
 * and the rule for when a row can be edited. The constructor builds these through the base's Init
 * before a derived editor arranges them in a row of its own. The value methods here are neutral
 * defaults that an editor with a value overrides.
 */
#include "vyxgui/parameters/ParameterWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "vyxraw/ParameterInterface.h"

namespace VyxGui
{

ParameterWidget::ParameterWidget(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, QWidget* parent,
                                 Qt::WindowFlags flags)
    : QWidget(parent, flags), mPid(pid), mFacade(rFacade), mNameLabel(nullptr), mButtonM(nullptr),
      mButtonD(nullptr)
{
    VyxRaw::RegisterMetaTypes();
    // Named with its class because a derived Init could not run yet: the derived part does not
    // exist at this point.
    ParameterWidget::Init();
}

ParameterWidget::~ParameterWidget() = default;

void ParameterWidget::Init()
{
    mNameLabel = new QLabel(mFacade.IsEmpty() ? QString() : mFacade->mName, this);
    mNameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    mNameLabel->setFixedHeight(15);
    mButtonM = new QPushButton(QStringLiteral("M"), this);
    mButtonD = new QPushButton(QStringLiteral("D"), this);
    for (QPushButton* pButton : {mButtonM, mButtonD})
    {
        pButton->setFixedSize(21, 15);
        pButton->setCheckable(true);
        pButton->hide();
    }
    ApplyEditableRule();
    setFixedSize(350, 15);
}

void ParameterWidget::SetValue(const QVariant& rValue)
{
    Q_UNUSED(rValue);
}

void ParameterWidget::SetValue(const VyxRaw::ParameterFacade& rFacade)
{
    // Goes through the virtual overload, so an editor that overrides just the QVariant one handles
    // facades too. An empty facade arrives there as an invalid QVariant.
    SetValue(rFacade.IsEmpty() ? QVariant() : rFacade->mValue);
}

QVariant ParameterWidget::GetValue() const
{
    return QVariant();
}

QList<ParameterWidget*> ParameterWidget::GetContents() const
{
    return {const_cast<ParameterWidget*>(this)};
}

void ParameterWidget::SetProcessing(VyxRaw::Processing processing)
{
    setVisible(!mFacade.IsEmpty() && mFacade->IsSupportedForProcessing(processing));
}

bool ParameterWidget::IsEditable(const VyxRaw::ParameterFacade& rFacade)
{
    return !rFacade.IsEmpty() && rFacade->IsEnabled() && !rFacade->mReadOnly;
}

void ParameterWidget::ApplyEditableRule()
{
    setEnabled(IsEditable(mFacade));
}

QHBoxLayout* ParameterWidget::NewRow()
{
    auto* pRow = new QHBoxLayout;
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(3);
    return pRow;
}

void ParameterWidget::TakeOver(const VyxRaw::ParameterFacade& rFacade)
{
    mFacade = rFacade;
}

} // namespace VyxGui
