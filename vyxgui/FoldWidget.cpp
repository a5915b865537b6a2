/*
 * Builds a group frame from a header row and a content area, and switches it between a low folded
 * shape and the full height its layout needs. Fold and Toggle change mFolded and then run
 * StateChanged, which fetches the summary, shows or hides the content, sets the height and emits
 * Resize; Folded follows last. showEvent runs StateChanged too, so a state chosen before the first
 * show gets its shape then. An owner may delete the widget in answer to a signal, so members must
 * not be touched after an emit without a guard.
 */
#include "vyxgui/FoldWidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

#include "vyxgui/CreateAction.h"
#include "vyxgui/ToolButton.h"
#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
int ElementHeight()
{
    return BaseStyle::Metric(BaseStyle::MetricElementHeight);
}

int ElementSpacing()
{
    return BaseStyle::Metric(BaseStyle::MetricElementSpacing);
}

// The outer gap on both sides of the header and content rows.
int SideGap()
{
    return BaseStyle::Metric(BaseStyle::MetricLayoutSpacing) - 1;
}

QHBoxLayout* MakeRow()
{
    QHBoxLayout* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}
} // namespace

// StateChanged is not called here: it asks the pure virtual GetFoldedText, which no derived class
// can answer while the base is being built.
FoldWidget::FoldWidget(QWidget* parent)
    : QFrame(parent), mFolded(true), mpFoldButton(nullptr), mpGroupLabel(nullptr), mpTextLabel(nullptr),
      mpHorizontalLine(nullptr), mpHeaderLayout(nullptr), mpFoldedWidget(nullptr),
      mFoldDownIcon(QStringLiteral(":/data/OstrelStyle/icon_fold_down.png")),
      mFoldUpIcon(QStringLiteral(":/data/OstrelStyle/icon_fold_up.png"))
{
    mpFoldButton = new ToolButton(this);
    mpGroupLabel = new QLabel(this);
    mpHorizontalLine = CreateHorizontalLine(this);
    mpHeaderLayout = new QHBoxLayout();
    mpHeaderLayout->setSpacing(ElementSpacing());
    mpTextLabel = new QLabel(this);
    mpFoldedWidget = new QWidget(this);

    mpFoldButton->setObjectName(QStringLiteral("ToolButtonFold"));
    mpFoldButton->setContextMenuPolicy(Qt::CustomContextMenu);
    mpFoldButton->setFixedSize(BaseStyle::Metric(BaseStyle::MetricElementWidth), ElementHeight());
    connect(mpFoldButton, &QToolButton::clicked, this, &FoldWidget::Toggle);
    connect(mpFoldButton, &QWidget::customContextMenuRequested, this, &FoldWidget::SlotButtonContextMenu);

    mpGroupLabel->setForegroundRole(QPalette::HighlightedText);
    mpGroupLabel->setFixedSize(BaseStyle::ElementsWidth(3), ElementHeight());
    mpGroupLabel->setObjectName(QStringLiteral("LabelFold"));

    // Ignored lets the label be narrower than its text; otherwise a long summary would widen the
    // frame instead of being elided.
    mpTextLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mpTextLabel->setFixedHeight(ElementHeight());

    mpFoldedWidget->setFixedWidth(BaseStyle::ElementsWidth(14));
    mpFoldedWidget->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout* headerRow = MakeRow();
    headerRow->addSpacing(SideGap());
    headerRow->addWidget(mpGroupLabel);
    headerRow->addSpacing(ElementSpacing());
    headerRow->addWidget(mpTextLabel, 1);
    // A layout of its own keeps the place between summary and fold button, so AddHeaderWidget can
    // append at any later time.
    headerRow->addLayout(mpHeaderLayout);
    headerRow->addSpacing(ElementSpacing());
    headerRow->addStretch();
    headerRow->addWidget(mpFoldButton);
    headerRow->addSpacing(SideGap());

    QHBoxLayout* contentRow = MakeRow();
    contentRow->addSpacing(SideGap());
    contentRow->addWidget(mpFoldedWidget);
    contentRow->addSpacing(SideGap());

    QVBoxLayout* mainLayout = new QVBoxLayout();
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(ElementSpacing());
    mainLayout->addSpacing(ElementSpacing());
    mainLayout->addLayout(headerRow);
    mainLayout->addWidget(mpHorizontalLine);
    mainLayout->addLayout(contentRow);
    mainLayout->addSpacing(ElementSpacing());
    setLayout(mainLayout);
    setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("WorkspaceWidget"));
}

void FoldWidget::UpdateFoldedText()
{
    mFoldedText = GetFoldedText();
    SetFoldedText();
}

void FoldWidget::AddHeaderWidget(QWidget* widget)
{
    if (!widget)
    {
        return;
    }
    mpHeaderLayout->addWidget(widget, 0);
    mHeaderWidgets.append(widget);
}

void FoldWidget::DeleteHeaderWidgets()
{
    // Cleared first, so that a widget's destruction never finds the list half walked.
    const QList<QPointer<QWidget>> widgets = std::exchange(mHeaderWidgets, {});
    for (const QPointer<QWidget>& widget : widgets)
    {
        // A guard whose widget is already gone yields null, and deleting null does nothing.
        delete widget.data();
    }
}

void FoldWidget::SetFoldButtonVisible(bool visible)
{
    // Hides only the button and with it the context menu; Fold and Toggle still work from code.
    mpFoldButton->setVisible(visible);
}

void FoldWidget::FoldAllWidgets(bool) const {}

void FoldWidget::Fold(bool folded)
{
    if (folded == mFolded)
    {
        return;
    }
    // Set before StateChanged, which reads it to pick the shape.
    mFolded = folded;
    // the owner may answer the resize by deleting the widget
    const QPointer<FoldWidget> self(this);
    StateChanged();
    if (self)
    {
        emit Folded(mFolded);
    }
}

void FoldWidget::Toggle()
{
    mFolded = !mFolded;
    const QPointer<FoldWidget> self(this);
    StateChanged();
    if (self)
    {
        emit Folded(mFolded);
    }
}

void FoldWidget::SlotShowAllWidgets()
{
    FoldAllWidgets(false);
}

void FoldWidget::SlotHideAllWidgets()
{
    FoldAllWidgets(true);
}

void FoldWidget::SlotButtonContextMenu(const QPoint& rPos)
{
    if (!mpFoldButton)
    {
        return;
    }
    // exec runs a nested event loop in which this widget, the menu's parent, may be deleted. The
    // guards then turn null, both deletes do nothing, and no member is used after exec.
    QPointer<QMenu> menu = new QMenu(this);
    QPointer<QAction> action = mFolded
                                   ? CreateAction(this, tr("Show all settings"), SLOT(SlotShowAllWidgets()),
                                                  tr("Show all settings"), QString())
                                   : CreateAction(this, tr("Hide all settings"), SLOT(SlotHideAllWidgets()),
                                                  tr("Hide all settings"), QString());
    menu->addAction(action);
    menu->exec(mpFoldButton->mapToGlobal(rPos));
    // The action belongs to this widget; without this every menu would leave one behind.
    delete action;
    delete menu;
}

void FoldWidget::SetFoldedText()
{
    if (!mpTextLabel)
    {
        return;
    }
    if (mFolded)
    {
        // Only the label gets the shortened copy; mFoldedText stays whole, so a later resize can
        // show more of it again.
        mpTextLabel->setText(
            mpTextLabel->fontMetrics().elidedText(mFoldedText, Qt::ElideRight, mpTextLabel->width()));
    }
    else
    {
        mpTextLabel->clear();
    }
}

void FoldWidget::StateChanged()
{
    const int oldHeight = height();
    // Painting is held back until the new height is set, so no half-switched state is drawn.
    setUpdatesEnabled(false);
    mFoldedText = GetFoldedText();
    SetFoldedText();
    int newHeight = 0;
    if (mFolded)
    {
        mpFoldButton->setIcon(mFoldDownIcon);
        mpFoldedWidget->hide();
        mpHorizontalLine->hide();
        // The header row with a gap above and below: an element height of 20 and a spacing of 3
        // give 26.
        newHeight = ElementHeight() + 2 * ElementSpacing();
    }
    else
    {
        mpFoldButton->setIcon(mFoldUpIcon);
        mpFoldedWidget->show();
        mpHorizontalLine->show();
        // The content must be shown before this, as a layout leaves hidden widgets out of its
        // minimum size. The hint comes from the layout, not from the fixed height of the previous
        // state.
        newHeight = minimumSizeHint().height();
    }
    setFixedHeight(newHeight);
    // A widget never shown yet also counts as hidden, but lacks this attribute and still reports
    // its change. One hidden on purpose stays silent.
    const bool explicitlyHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    setUpdatesEnabled(true);
    // last: the owner may answer by deleting the widget
    if (newHeight != oldHeight && !explicitlyHidden)
    {
        // Unfolding from 26 to 126 emits 100, folding back emits -100.
        emit Resize(newHeight - oldHeight);
    }
}

void FoldWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    SetFoldedText();
}

void FoldWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    StateChanged();
}

} // namespace VyxGui
