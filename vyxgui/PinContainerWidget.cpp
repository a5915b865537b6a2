/*
 * Builds a panel with a header row above a column of content, and shrinks it to a thin strip while
 * it is unpinned. The checked state of the pin button is the only record of being pinned;
 * SlotPinned reads it and either calls Expand or fixes one dimension to the style's spacing. While
 * unpinned, the panel filters its own events: the mouse entering expands it, and leaving starts a
 * timer that ends in SlotPinned. The fold button changes no layout here and just passes its click
 * on as a signal.
 */
#include "vyxgui/PinContainerWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{
namespace
{
const int kHeaderSize = 40;
const int kCollapseDelayMs = 500;

// Read anew every time: the installed style decides.
int Spacing()
{
    return BaseStyle::Metric(BaseStyle::MetricLayoutSpacing);
}
} // namespace

PinContainerWidget::PinContainerWidget(const QString& title, QWidget* parent)
    : QWidget(parent), mpPinButton(nullptr), mpFoldButton(nullptr), mpMainLayout(nullptr),
      mpContentLayout(nullptr), mFoldDirectionVertical(true)
{
    QLabel* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("LabelPlayHeader"));
    titleLabel->setFixedHeight(kHeaderSize);

    mpFoldButton = new QPushButton(this);
    mpFoldButton->setCheckable(true);
    mpFoldButton->setChecked(false);
    mpFoldButton->setFixedSize(kHeaderSize, kHeaderSize);
    mpFoldButton->setObjectName(QStringLiteral("ButtonHeaderFold"));
    mpFoldButton->setToolTip(tr("Fold/Unfold..."));
    connect(mpFoldButton, &QPushButton::clicked, this, &PinContainerWidget::SignalFold);

    mpPinButton = new QPushButton(this);
    mpPinButton->setObjectName(QStringLiteral("ButtonHeaderPin"));
    mpPinButton->setFixedSize(kHeaderSize, kHeaderSize);
    mpPinButton->setCheckable(true);
    // The panel takes its new shape before anyone hears of the click.
    connect(mpPinButton, &QPushButton::clicked, this, &PinContainerWidget::SlotPinned);
    connect(mpPinButton, &QPushButton::clicked, this, &PinContainerWidget::SignalPin);
    // Setting the state in code emits no clicked signal, so SlotPinned does not run here, where
    // mpMainLayout is still null.
    mpPinButton->setChecked(true);

    QHBoxLayout* headerLayout = new QHBoxLayout();
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(mpFoldButton, 0);
    headerLayout->addWidget(titleLabel, 1);
    headerLayout->addWidget(mpPinButton, 0);

    mpContentLayout = new QVBoxLayout();
    mpContentLayout->setContentsMargins(0, 0, 0, 0);
    mpContentLayout->setSpacing(Spacing());

    mpMainLayout = new QVBoxLayout(this);
    mpMainLayout->setContentsMargins(0, 0, 0, 0);
    mpMainLayout->setSpacing(Spacing());
    mpMainLayout->addLayout(headerLayout, 0);
    mpMainLayout->addLayout(mpContentLayout, 1);
    mpMainLayout->addStretch(0);

    installEventFilter(this);
    mCollapseTimer.setSingleShot(true);
    // The timeout goes to SlotPinned and not to a forced collapse, so a panel pinned during the
    // delay stays expanded.
    connect(&mCollapseTimer, &QTimer::timeout, this, &PinContainerWidget::SlotPinned);

    SetClickFocusForChildren(this);
}

PinContainerWidget::~PinContainerWidget()
{
    // Nothing may reach the filter while the panel is taken apart.
    removeEventFilter(this);
}

bool PinContainerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
    {
        return QWidget::eventFilter(watched, event);
    }
    // A pinned panel has a lasting shape, so its events pass through unfiltered.
    if (mpPinButton->isChecked())
    {
        return false;
    }
    switch (event->type())
    {
    case QEvent::Enter:
    case QEvent::MouseMove:
        Expand();
        // Coming back within the 500 ms cancels the pending collapse; otherwise the panel would
        // shrink under the mouse. Returning true keeps the event from the panel's own handlers.
        mCollapseTimer.stop();
        return true;
    case QEvent::Leave:
        mCollapseTimer.start(kCollapseDelayMs);
        return true;
    default:
        return false;
    }
}

// Widgets stack in call order and become children of the panel through the layout; null is
// ignored.
void PinContainerWidget::AddWidget(QWidget* widget)
{
    if (widget)
    {
        mpContentLayout->addWidget(widget, 0);
    }
}

void PinContainerWidget::SetFoldDirectionVertical()
{
    mFoldDirectionVertical = true;
    SlotPinned();
}

void PinContainerWidget::SetFoldDirectionHorizontal()
{
    mFoldDirectionVertical = false;
    SlotPinned();
}

bool PinContainerWidget::IsPinButtonVisible() const
{
    // Asks whether the button would show if the panel did, so a hidden panel does not turn the
    // answer to false.
    return mpPinButton->isVisibleTo(this);
}

void PinContainerWidget::ShowPinButton(bool show)
{
    mpPinButton->setVisible(show);
}

int PinContainerWidget::GetSpacing() const
{
    return mpMainLayout->spacing();
}

void PinContainerWidget::SetSpacing(int spacing)
{
    // Changes the gaps of the outer layout only; the content column keeps the spacing set in the
    // constructor.
    mpMainLayout->setSpacing(spacing);
}

// Derives the shape from the pin state and fold direction on each call, so it serves pin clicks,
// the timer and direction changes alike.
void PinContainerWidget::SlotPinned()
{
    if (mpPinButton->isChecked())
    {
        Expand();
        return;
    }
    const int spacing = Spacing();
    if (mFoldDirectionVertical)
    {
        // Only the left margin stays in view.
        mpMainLayout->setContentsMargins(spacing, 0, 0, 0);
        // With a spacing of 8, the panel is fixed at 8 pixels wide and the left margin of 8 fills
        // it, leaving no room for the content.
        setFixedWidth(spacing);
    }
    else
    {
        mpMainLayout->setContentsMargins(0, spacing, 0, 0);
        setFixedHeight(spacing);
    }
}

// The pinned shape, also worn by the unpinned panel while the mouse is over it.
void PinContainerWidget::Expand()
{
    const int spacing = Spacing();
    mpMainLayout->setContentsMargins(spacing, 0, spacing, 0);
    setMinimumWidth(BaseStyle::ElementsWidth(5));
    if (mFoldDirectionVertical)
    {
        setMaximumWidth(BaseStyle::ElementsWidth(7));
    }
    else
    {
        setMaximumWidth(QWIDGETSIZE_MAX);
        // Lifts the height cap that setFixedHeight placed on the collapsed panel; without this it
        // could not grow back.
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

} // namespace VyxGui
