/*
 * Runs a dialog that leads through a stack of pages with Previous, Next and Cancel buttons and a
 * banner showing the page titles. After construction, Init must build the parts: the stack first,
 * then the pages, the banner's layout and the button row, since each later step reads the earlier
 * ones. A click then looks for the nearest enabled page, switches the stack, and refreshes buttons
 * and banner from its current index, the shared state behind both. Page code such as validatePage
 * may destroy the dialog, so members are touched after it only once that has been ruled out.
 */
#include "vyxgui/WizardDialog.h"

#include <new>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace VyxGui
{
namespace
{
const int kButtonWidth = 93;
const int kButtonHeight = 15;
const int kBannerLabelHeight = 15;
const int kBannerSpacerHeight = 16;

// The dialog's parts are allocated without throwing: a part that cannot be made stays null and
// the operation that needs it reports failure or does nothing.
template <typename T, typename... Args> T* TryNew(Args&&... args)
{
    // A bad_alloc thrown inside T's constructor ends here as well; the language has then already
    // released the memory of the object.
    try
    {
        return new T(std::forward<Args>(args)...);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Serves two directions: in the main column it is a gap 15 pixels high, in the button row it takes
// the spare width and pushes the buttons to the right.
QSpacerItem* NewRowSpacer()
{
    return new QSpacerItem(kButtonWidth, kButtonHeight, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSpacerItem* NewBannerSpacer()
{
    return new QSpacerItem(0, kBannerSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool IsReachable(const QWidget* page)
{
    return page != nullptr && page->isEnabled();
}
} // namespace

// The three buttons are made here without a parent, and InitFrameButton puts them into the button
// row later. Any of them may be null, which Init reports as failure.
WizardDialog::WizardDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mpPageStack(nullptr), mpBanner(nullptr), mpButtonFrame(nullptr),
      mpPrevButton(CreateButton(tr("Previous"))), mpNextButton(CreateButton(tr("Next"))),
      mpCancelButton(CreateButton(tr("Cancel"))), mFinishText(tr("Finish")),
      mCurrentPageColour(255, 255, 100), mPageColour(239, 117, 0), mDisabledPageColour(138, 138, 138),
      mBannerTextColour(41, 41, 41)
{
}

WizardDialog::~WizardDialog()
{
    for (QPushButton* button : {mpPrevButton, mpNextButton, mpCancelButton})
    {
        // A button in the row is a child of mpButtonFrame and is deleted with it. Only one that
        // never got there, because Init did not run or failed early, is still owned here.
        if (button != nullptr && button->parent() == nullptr)
        {
            delete button;
        }
    }
}

QPushButton* WizardDialog::CreateButton(const QString& text)
{
    QPushButton* button = TryNew<QPushButton>(text);
    if (button != nullptr)
    {
        button->setMinimumWidth(kButtonWidth);
        button->setMaximumWidth(kButtonWidth);
        button->setMaximumHeight(kButtonHeight);
    }
    return button;
}

bool WizardDialog::Init()
{
    QVBoxLayout* mainLayout = TryNew<QVBoxLayout>(this);
    mpBanner = TryNew<QWidget>(this);
    mpPageStack = TryNew<QStackedWidget>(this);
    mpButtonFrame = TryNew<QWidget>(this);
    if (mainLayout == nullptr || mpBanner == nullptr || mpPageStack == nullptr || mpButtonFrame == nullptr)
    {
        return false;
    }

    // Qt hides a visible window when its flags change, so Init belongs before the dialog is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    setContentsMargins(0, 0, 0, 0);
    mpBanner->setContentsMargins(0, 0, 0, 0);
    mpButtonFrame->setContentsMargins(5, 0, 3, 0);
    mpPageStack->setContentsMargins(0, 0, 0, 0);
    mpPageStack->layout()->setContentsMargins(0, 0, 0, 0);
    mpButtonFrame->setAutoFillBackground(true);
    mpPageStack->setAutoFillBackground(true);
    mpBanner->setBackgroundRole(QPalette::Base);
    mpButtonFrame->setBackgroundRole(QPalette::Base);
    mpPageStack->setBackgroundRole(QPalette::Base);

    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(mpBanner);
    mainLayout->addWidget(mpPageStack);
    mainLayout->addSpacerItem(NewRowSpacer());
    mainLayout->addWidget(mpButtonFrame);
    mainLayout->addSpacerItem(NewRowSpacer());

    // The pages must be in the stack before the steps below, because InitFrameButton ends by
    // drawing the buttons and the banner from it.
    if (!InitWizardPages())
    {
        return false;
    }
    // The result does not matter: without a layout UpdateFrameBanner returns early, and the wizard
    // works without a banner. The call must precede InitFrameButton, which fills that layout.
    InitFrameBanner();
    return InitFrameButton();
}

bool WizardDialog::InitFrameBanner()
{
    if (mpBanner != nullptr)
    {
        QHBoxLayout* layout = TryNew<QHBoxLayout>(mpBanner);
        if (layout != nullptr)
        {
            layout->setSpacing(0);
        }
    }
    return true;
}

bool WizardDialog::InitFrameButton()
{
    QHBoxLayout* layout = mpButtonFrame != nullptr ? TryNew<QHBoxLayout>(mpButtonFrame) : nullptr;
    if (layout == nullptr || mpPrevButton == nullptr || mpNextButton == nullptr || mpCancelButton == nullptr)
    {
        return false;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    InitCustomButtons(*layout);
    // Custom buttons come first, to the left of the standard ones. The stretching spacer is added
    // only when there are none, so InitCustomButtons has to add its own if it wants one.
    if (layout->count() == 0)
    {
        layout->addSpacerItem(NewRowSpacer());
    }
    layout->addWidget(mpPrevButton);
    layout->addWidget(mpNextButton);
    layout->addWidget(mpCancelButton);

    UpdateFrameButton();
    UpdateFrameBanner();

    connect(mpPrevButton, &QPushButton::clicked, this, &WizardDialog::ButtonPrevClicked);
    connect(mpNextButton, &QPushButton::clicked, this, &WizardDialog::ButtonNextClicked);
    connect(mpCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    return true;
}

bool WizardDialog::InitWizardPages()
{
    return true;
}

bool WizardDialog::InitCustomButtons(QHBoxLayout&)
{
    return true;
}

// UpdateFrameButton passes the previous, current and next page index; a negative previous or next
// means that there is no such page.
void WizardDialog::UpdateCustomButtons(int, int, int) {}

// Refreshes the display after pages were enabled, disabled or retitled. Unlike UpdateCurrentPage,
// it does not initialize the page again.
void WizardDialog::Update()
{
    UpdateFrameButton();
    UpdateFrameBanner();
}

// Steps back over disabled pages and answers the index before the point reached, negative when
// none is left. On page 3 with page 2 disabled and page 1 enabled, index goes from 3 to 2 and the
// answer is 1.
int WizardDialog::GetPrevIndex()
{
    if (mpPageStack == nullptr)
    {
        return -1;
    }
    int index = mpPageStack->currentIndex();
    while (index > 0)
    {
        const QWidget* before = mpPageStack->widget(index - 1);
        if (before == nullptr || before->isEnabled())
        {
            break;
        }
        --index;
    }
    return index - 1;
}

int WizardDialog::GetNextIndex()
{
    if (mpPageStack == nullptr)
    {
        return -1;
    }
    for (int index = mpPageStack->currentIndex() + 1; index < mpPageStack->count(); ++index)
    {
        if (IsReachable(mpPageStack->widget(index)))
        {
            return index;
        }
    }
    return -1;
}

void WizardDialog::UpdateFrameButton()
{
    if (mpPageStack == nullptr || mpPrevButton == nullptr || mpNextButton == nullptr)
    {
        return;
    }
    const int previous = GetPrevIndex();
    const int next = GetNextIndex();
    mpPrevButton->setEnabled(previous >= 0);
    // The text depends on the enabled pages, not on the position: if the pages after this one are
    // disabled, next is -1 and the button already shows the finish text.
    mpNextButton->setText(next >= 0 ? tr("Next") : mFinishText);
    UpdateCustomButtons(previous, mpPageStack->currentIndex(), next);
    mpNextButton->setFocus(Qt::OtherFocusReason);
}

void WizardDialog::UpdateFrameBanner()
{
    QHBoxLayout* layout = mpBanner != nullptr ? qobject_cast<QHBoxLayout*>(mpBanner->layout()) : nullptr;
    if (layout == nullptr || mpPageStack == nullptr)
    {
        return;
    }
    // rebuilt from scratch on every change
    while (QLayoutItem* item = layout->takeAt(0))
    {
        // A layout item does not delete its widget, so the label goes first. For a spacer widget()
        // is null, which delete accepts.
        delete item->widget();
        delete item;
    }

    // A set pixmap replaces the row of titles. The current page's own banner pixmap, if it has
    // one, takes precedence over the dialog's.
    if (!mBannerPixmap.isNull())
    {
        layout->setContentsMargins(0, 0, 0, 0);
        QPixmap picture = mBannerPixmap;
        const QWizardPage* page = qobject_cast<const QWizardPage*>(mpPageStack->currentWidget());
        if (page != nullptr && !page->pixmap(QWizard::BannerPixmap).isNull())
        {
            picture = page->pixmap(QWizard::BannerPixmap);
        }
        QLabel* label = new QLabel(mpBanner);
        label->setPixmap(picture);
        layout->addWidget(label);
        return;
    }

    layout->setContentsMargins(3, 0, 3, 0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addSpacerItem(NewBannerSpacer());
    const int count = mpPageStack->count();
    const int current = mpPageStack->currentIndex();
    // Declared outside the loop because the arrow after it continues the last page's colour.
    QColor colour;
    for (int index = 0; index < count; ++index)
    {
        const QWizardPage* page = qobject_cast<const QWizardPage*>(mpPageStack->widget(index));
        if (page != nullptr && !page->isEnabled())
        {
            colour = mDisabledPageColour;
        }
        else
        {
            colour = index == current ? mCurrentPageColour : mPageColour;
        }
        // Four pages get 4, 2, 2 and 1 bars. A single page is first and last at once and gets 4,
        // as the first test wins.
        const int bars = index == 0 ? 4 : (index == count - 1 ? 1 : 2);
        AddFrameBannerLabel(page != nullptr ? page->title() : QString(), colour, bars);
    }
    layout->addWidget(NewLabelDecorationArrow(colour));
    layout->addSpacerItem(NewBannerSpacer());
}

void WizardDialog::AddFrameBannerLabel(QString title, QColor colour, int bars)
{
    QHBoxLayout* layout = mpBanner != nullptr ? qobject_cast<QHBoxLayout*>(mpBanner->layout()) : nullptr;
    if (layout == nullptr)
    {
        return;
    }
    QLabel* label = new QLabel(QStringLiteral("  ") + title + QStringLiteral("  "), mpBanner);
    label->setMaximumHeight(kBannerLabelHeight);
    label->setStyleSheet(
        QStringLiteral("QLabel{background-color:rgb(%1,%2,%3); color:rgb(%4,%5,%6); font: bold 11px;};")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(mBannerTextColour.red())
            .arg(mBannerTextColour.green())
            .arg(mBannerTextColour.blue()));
    layout->addWidget(NewLabelDecorationBars(colour, bars));
    layout->addWidget(label);
}

QLabel* WizardDialog::NewLabelDecorationBars(QColor colour, int bars)
{
    int width = 10;
    QList<int> lines{3, 7};
    if (bars == 1)
    {
        width = 6;
        lines = {3};
    }
    else if (bars == 4)
    {
        width = 19;
        lines = {1, 7, 12, 16};
    }
    QPixmap pixmap(width, kBannerLabelHeight);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the label.
        QPainter painter(&pixmap);
        painter.setPen(QPen(colour, 2, Qt::SolidLine));
        for (const int x : lines)
        {
            painter.drawLine(x, 0, x, kBannerLabelHeight);
        }
    }
    QLabel* label = new QLabel;
    label->setPixmap(pixmap);
    label->setMaximumHeight(kBannerLabelHeight);
    return label;
}

QLabel* WizardDialog::NewLabelDecorationArrow(QColor colour)
{
    QPixmap pixmap(36, 48);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour);
        painter.setBrush(colour);
        // A triangle pointing right, its tip at half the pixmap's height: 9 and 39 lie 15 above
        // and below 24.
        const QPoint points[3] = {QPoint(0, 9), QPoint(36, 24), QPoint(0, 39)};
        painter.drawPolygon(points, 3, Qt::OddEvenFill);
    }
    QLabel* label = new QLabel;
    label->setPixmap(pixmap);
    return label;
}

void WizardDialog::UpdateCurrentPage()
{
    if (mpPageStack == nullptr)
    {
        return;
    }
    QWizardPage* page = qobject_cast<QWizardPage*>(mpPageStack->currentWidget());
    if (page == nullptr)
    {
        return;
    }
    UpdateFrameButton();
    UpdateFrameBanner();
    // Comes last because the page's own code may destroy the dialog; no member is used after it.
    page->initializePage();
}

bool WizardDialog::ButtonPrevClicked()
{
    if (mpPageStack == nullptr)
    {
        return false;
    }
    int index = mpPageStack->currentIndex();
    // Finds the target before anything changes, so a false answer leaves the current page in
    // place. From page 1 with page 0 disabled, index drops to 0, is rejected, and the next round
    // returns false.
    do
    {
        if (index < 1)
        {
            return false;
        }
        --index;
    } while (!IsReachable(mpPageStack->widget(index)));

    QWizardPage* left = qobject_cast<QWizardPage*>(mpPageStack->currentWidget());
    mpPageStack->setCurrentIndex(index);
    if (left != nullptr)
    {
        // the page's own code may run a loop (a message box) in which the wizard goes
        const QPointer<WizardDialog> self(this);
        // The page left is cleaned up only after the stack has switched, so it is no longer the
        // current one while its code runs.
        left->cleanupPage();
        if (!self)
        {
            return true;
        }
    }
    UpdateFrameButton();
    UpdateFrameBanner();
    return true;
}

bool WizardDialog::ButtonNextClicked()
{
    if (mpPageStack == nullptr)
    {
        return false;
    }
    QWizardPage* page = qobject_cast<QWizardPage*>(mpPageStack->currentWidget());
    // the page's own code may run a loop (a message box) in which the wizard goes
    const QPointer<WizardDialog> self(this);
    // The order counts: self is tested after validatePage, which may have destroyed the dialog. A
    // page that refuses validation stays current.
    if (page == nullptr || !page->validatePage() || !self)
    {
        return false;
    }
    // Looked up only now, because validatePage may enable or disable later pages. Without a next
    // page the button acts as finish and accepts the dialog.
    const int next = GetNextIndex();
    if (next >= 0 && mpPageStack->widget(next) != nullptr)
    {
        mpPageStack->setCurrentIndex(next);
        QWizardPage* entered = qobject_cast<QWizardPage*>(mpPageStack->currentWidget());
        if (entered != nullptr)
        {
            UpdateFrameButton();
            UpdateFrameBanner();
            entered->initializePage();
        }
        return true;
    }
    accept();
    return true;
}

// Ends the dialog as accepted from whichever page is current.
bool WizardDialog::ButtonLastClicked()
{
    accept();
    return true;
}

} // namespace VyxGui
