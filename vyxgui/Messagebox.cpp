/*
 * Shows a message box with one to three coded buttons and returns the code of the one clicked. The
 * static functions build a box through codeBox or textBox and run exec, which first looks for a
 * hidden or remembered answer, then asks the answer hook, and only then opens the dialog. Both
 * constructors store the raw button values, call CheckButtons to clean them and Init to build the
 * widgets, in that order. When the dialog finishes, a ticked check box stores the answer in
 * program-wide lists under a hash of title and text, where the next exec finds it.
 */
#include "vyxgui/Messagebox.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include "vyxcore/runtime/Message.h"
#include "vyxgui/MessageDialogHelper.h"
#include "vyxgui/Qt48StringHash.h"
#include "vyxgui/ScopedDialog.h"
#include "vyxstyle/BaseStyle.h"

namespace VyxGui
{

// Captions by button code; the untranslated text is also the button's object name.
static const char* const mTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&OK"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&Cancel"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&Yes"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&No"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&Abort"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&Retry"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "&Ignore"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "Yes to &All"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "Save"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "Overwrite"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "Connect"),
    QT_TRANSLATE_NOOP("VyxGui::Messagebox", "N&o to All"),
};

namespace
{
// The low eight bits of a button value hold its code; the Default and Escape flags lie above them.
const int kButtonCodeMask = 0xFF;
// Must stay the index of the last entry in mTexts: CheckButtons uses it to keep Init from reading
// past the table.
const int kLastButtonCode = 12;
const int kMinimumWidth = 365;
const int kCheckBoxBandHeight = 30;
const int kExtraHeight = 25;

const Qt::WindowFlags kBaseFlags =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;

// The static is built on first use, so a hook can be installed even while other static objects are
// being set up.
Messagebox::AnswerHook& Hook()
{
    static Messagebox::AnswerHook hook;
    return hook;
}

int Metric(BaseStyle::eMetricType metric)
{
    return BaseStyle::Metric(metric);
}

bool IsValidPixmap(const QPixmap& pixmap)
{
    return pixmap.width() > 0 && pixmap.height() > 0;
}

// Gives the three slots the codes Ok, Cancel and Yes, which are 1, 2 and 3, and puts the caller's
// captions on them. Subtracting 1 from the answer turns the code back into a slot number: a click
// on the second button yields 2 and returns 1, and a rejected box yields 0 and returns -1.
int textBox(QWidget* parent, Messagebox::Icon icon, const QString& title, const QString& text,
            const QString& button0Text, const QString& button1Text, const QString& button2Text,
            int defaultButtonNumber, int escapeButtonNumber, Messagebox::Options options)
{
    // A number that matches no slot, such as -1, sets no flag, so the box has no default or escape
    // button.
    auto flags = [&](int slot)
    {
        return (defaultButtonNumber == slot ? int(Messagebox::Default) : 0) |
               (escapeButtonNumber == slot ? int(Messagebox::Escape) : 0);
    };
    const int button0 = Messagebox::Ok | flags(0);
    const int button1 = button1Text.isEmpty() ? 0 : (Messagebox::Cancel | flags(1));
    // A third caption without a second leaves a gap, which CheckButtons answers by falling back to
    // a single Ok button; setting the Yes caption below then finds no button and does nothing.
    const int button2 = button2Text.isEmpty() ? 0 : (Messagebox::Yes | flags(2));

    ScopedDialog<Messagebox> box(title, text, icon, button0, button1, button2, parent,
                                 Qt::MSWindowsFixedSizeDialogHint, options);
    box->setButtonText(Messagebox::Ok, button0Text.isEmpty() ? Messagebox::tr("&OK") : button0Text);
    if (button1 != 0)
    {
        box->setButtonText(Messagebox::Cancel, button1Text);
    }
    if (button2 != 0)
    {
        box->setButtonText(Messagebox::Yes, button2Text);
    }
    box->setCursor(Qt::ArrowCursor);
    // a box that went with its parent answers 0, as a rejected one
    return box->exec() - 1;
}

// Returns the code itself, unlike textBox, which returns a slot number.
int codeBox(QWidget* parent, Messagebox::Icon icon, const QString& title, const QString& text, int button0,
            int button1, int button2, Messagebox::Options options)
{
    ScopedDialog<Messagebox> box(title, text, icon, button0, button1, button2, parent,
                                 Qt::MSWindowsFixedSizeDialogHint, options);
    return box->exec();
}
} // namespace

Messagebox::Messagebox(QWidget* parent, Options options) : QDialog(parent, kBaseFlags), mOptions(options)
{
    mButtons[0] = Ok;
    mButtons[1] = NoButton;
    mButtons[2] = NoButton;
    // Must come before Init, which creates mButtonCount buttons and looks up their captions by the
    // checked codes.
    CheckButtons();
    Init();
    setModal(true);
}

Messagebox::Messagebox(const QString& title, const QString& text, Icon icon, int button0, int button1,
                       int button2, QWidget* parent, Qt::WindowFlags flags, Options options)
    : QDialog(parent, flags | kBaseFlags), mOptions(options)
{
    mButtons[0] = button0;
    mButtons[1] = button1;
    mButtons[2] = button2;
    CheckButtons();
    Init();
    setWindowTitle(title);
    // Text and icon go into labels that Init has created, so these calls cannot come earlier.
    setText(text);
    setIcon(icon);
}

// The icon is converted by number, so this relies on both enums using the same values for the same
// icons.
Messagebox::Messagebox(const QString& title, const QString& text, QMessageBox::Icon icon, int button0,
                       int button1, int button2, QWidget* parent, Qt::WindowFlags flags, Options options)
    : Messagebox(title, text, static_cast<Icon>(icon), button0, button1, button2, parent, flags, options)
{
}

Messagebox::~Messagebox()
{
    // Pops the cursor that Init pushed. The pair spans the life of the box, not just the time it
    // is visible.
    QApplication::restoreOverrideCursor();
}

// Splits the raw values into codes, flag positions and a count. For Yes | Default, No | Escape and
// NoButton the codes become 3, 4 and 0, the count 2, the default index 0 and the escape index 1.
// Afterwards the buttons fill slots 0 to mButtonCount - 1 without a gap, there is at least one,
// and their codes lie between 1 and 12; the other methods index by that.
void Messagebox::CheckButtons()
{
    mButtonCount = 0;
    mDefaultIndex = -1;
    mEscapeIndex = -1;

    // A used slot behind an empty one voids the whole set; the loop then turns the first slot into
    // Ok.
    if ((mButtons[2] != 0 && mButtons[1] == 0) ||
        ((mButtons[1] != 0 || mButtons[2] != 0) && mButtons[0] == 0))
    {
        qWarning("VYXMessageBox: Inconsistent button parameters");
        mButtons[0] = mButtons[1] = mButtons[2] = 0;
    }

    for (int i = 0; i < 3; ++i)
    {
        if (mButtons[i] & Default)
        {
            if (mDefaultIndex < 0)
            {
                // The first slot with the flag wins; a later one only causes a warning.
                mDefaultIndex = i;
            }
            else
            {
                qWarning("VYXMessageBox: There can be at most one default button");
            }
        }
        if (mButtons[i] & Escape)
        {
            if (mEscapeIndex < 0)
            {
                mEscapeIndex = i;
            }
            else
            {
                qWarning("VYXMessageBox: There can be at most one escape button");
            }
        }
        // The flags have been read by now; from here on the slot holds a bare code that can be
        // compared and used as an index.
        mButtons[i] &= kButtonCodeMask;
        if (mButtons[i] == NoButton)
        {
            if (i == 0)
            {
                // An empty first slot becomes Ok, so a box has a button to leave it by.
                mButtons[i] = Ok;
                ++mButtonCount;
            }
        }
        else if (mButtons[i] > kLastButtonCode)
        {
            qWarning("VYXMessageBox: Invalid button specifier");
            mButtons[i] = Ok;
            ++mButtonCount;
        }
        else if (i > 0 && mButtons[i - 1] == NoButton)
        {
            // Reached when the slot before held only a flag: it was not zero in the first test but
            // is NoButton after masking. The previous slot is already masked because the loop runs
            // upwards.
            qWarning("VYXMessageBox: Inconsistent button parameters; button %d defined but not button %d",
                     i + 1, i);
            mButtons[i] = NoButton;
        }
        else
        {
            ++mButtonCount;
        }
    }

    // A flag on an empty slot makes no button the default or the escape button.
    if (mDefaultIndex >= mButtonCount)
    {
        mDefaultIndex = -1;
    }
    if (mEscapeIndex >= mButtonCount)
    {
        mEscapeIndex = -1;
    }
}

void Messagebox::Init()
{
    // Puts an arrow over any override cursor already in force, such as a wait cursor, until the
    // destructor restores it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);

    const int elementHeight = Metric(BaseStyle::MetricElementHeight);
    const int elementSpacing = Metric(BaseStyle::MetricElementSpacing);
    const int marginLeft = Metric(BaseStyle::MetricFrameMarginLeft);
    const int marginRight = Metric(BaseStyle::MetricFrameMarginRight);
    const int outerMargin = Metric(BaseStyle::MetricOuterMargin);

    // Returns a frame with the base background and hands its row layout back through the reference
    // argument.
    auto makeBand = [&](QHBoxLayout*& layout)
    {
        QFrame* frame = new QFrame(this);
        frame->setAutoFillBackground(true);
        frame->setBackgroundRole(QPalette::Base);
        frame->setContentsMargins(marginLeft, 0, marginRight, 0);
        layout = new QHBoxLayout(frame);
        layout->setSpacing(elementSpacing);
        layout->setContentsMargins(0, 0, 0, 0);
        return frame;
    };
    auto makeSpacer = [this](int height)
    {
        QLabel* label = new QLabel(this);
        label->setFixedHeight(height);
        return label;
    };

    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    mpMainLayout = new QVBoxLayout(this);
    mpMainLayout->setSpacing(0);
    mpMainLayout->setContentsMargins(0, 0, 0, 0);

    mpTopSpacer = makeSpacer(Metric(BaseStyle::MetricLayoutSpacing));
    mpMainLayout->addWidget(mpTopSpacer);

    mpLabelFrame = makeBand(mpLabelLayout);
    mpIconLabel = new QLabel(mpLabelFrame);
    mpIconLabel->setObjectName(QStringLiteral("vyx_msgbox_icon_label"));
    mpIconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mpIconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mpTextLabel = new QLabel(mpLabelFrame);
    mpTextLabel->setObjectName(QStringLiteral("vyx_msgbox_label"));
    mpTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mpLabelLayout->addWidget(mpIconLabel);
    mpLabelLayout->addWidget(mpTextLabel);
    mpMainLayout->addWidget(mpLabelFrame);
    // Set before setIcon can run, since changeEvent reads it on a style change.
    mIcon = NoIcon;

    mpMiddleSpacer = makeSpacer(outerMargin);
    mpMainLayout->addWidget(mpMiddleSpacer);

    // These stay null without a check-box option; the size calculation and the save slots test
    // mpCheckBox for that.
    mpCheckBoxFrame = nullptr;
    mpCheckBoxLayout = nullptr;
    mpCheckBox = nullptr;
    mpCheckBoxText = nullptr;
    mpCheckBoxSpacer = nullptr;
    if (mOptions == HideOption || mOptions == RememberOption)
    {
        mpCheckBoxFrame = makeBand(mpCheckBoxLayout);
        mpCheckBoxFrame->setFixedHeight(elementHeight);
        mpCheckBox = new QCheckBox(mpCheckBoxFrame);
        mpCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        mpCheckBoxText = new QLabel(mOptions == HideOption ? tr("Don't show this message again!")
                                                           : tr("Remember the clicked button!"),
                                    mpCheckBoxFrame);
        mpCheckBoxText->setFixedHeight(elementHeight);
        mpCheckBoxText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        mpCheckBoxLayout->addWidget(mpCheckBox);
        mpCheckBoxLayout->addWidget(mpCheckBoxText);
        mpMainLayout->addWidget(mpCheckBoxFrame);
        mpCheckBoxSpacer = makeSpacer(elementHeight);
        mpMainLayout->addWidget(mpCheckBoxSpacer);
    }

    mpButtonFrame = makeBand(mpButtonLayout);
    mpButtonFrame->setFixedHeight(elementHeight);
    mpButtonStrut = new QLabel(mpButtonFrame);
    mpButtonStrut->setFixedHeight(elementHeight);
    // The expanding strut takes the spare width and so pushes the buttons to the right.
    mpButtonStrut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mpButtonLayout->addWidget(mpButtonStrut);
    for (int i = 0; i < 3; ++i)
    {
        // Slots past the count stay null, so loops over the buttons must stop at mButtonCount.
        mpButtons[i] = nullptr;
        if (i >= mButtonCount)
        {
            continue;
        }
        QPushButton* button = new QPushButton(tr(mTexts[mButtons[i]]), mpButtonFrame);
        button->setObjectName(QString::fromLatin1(mTexts[mButtons[i]]));
        button->setFixedSize(Metric(BaseStyle::MetricDialogButtonWidth), elementHeight);
        // keyPressEvent compares pressed letters with this shortcut: "&Yes" gives Alt+Y, while
        // "Save" has no mnemonic and gets none.
        button->setShortcut(QKeySequence::mnemonic(button->text()));
        // Lets Enter press whichever button has the focus.
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
        if (i == mDefaultIndex)
        {
            button->setDefault(true);
            button->setFocus();
        }
        connect(button, &QPushButton::clicked, this, &Messagebox::ButtonClicked);
        mpButtonLayout->addWidget(button);
        mpButtons[i] = button;
    }
    mpMainLayout->addWidget(mpButtonFrame);

    mpBottomSpacer = makeSpacer(outerMargin);
    mpMainLayout->addWidget(mpBottomSpacer);

    // Tab runs through the buttons from left to right and reaches the check box last.
    for (int i = 1; i < mButtonCount; ++i)
    {
        QWidget::setTabOrder(mpButtons[i - 1], mpButtons[i]);
    }
    if (mpCheckBox)
    {
        QWidget::setTabOrder(mpButtons[mButtonCount - 1], mpCheckBox);
    }

    // finished carries the result of the dialog; hiding ignores it, remembering stores it.
    if (mOptions == HideOption)
    {
        connect(this, &QDialog::finished, this, &Messagebox::SaveCheckBoxState);
    }
    else if (mOptions == RememberOption)
    {
        connect(this, &QDialog::finished, this, &Messagebox::SaveRememberState);
    }
}

// The overloads with button codes return the code of the clicked button, or 0 if the box is
// rejected and has no escape button.
int Messagebox::information(QWidget* parent, const QString& title, const QString& text, int button0,
                            int button1, int button2, Options options)
{
    return codeBox(parent, Information, title, text, button0, button1, button2, options);
}

int Messagebox::question(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                         int button2, Options options)
{
    return codeBox(parent, Question, title, text, button0, button1, button2, options);
}

int Messagebox::warning(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                        int button2, Options options)
{
    return codeBox(parent, Warning, title, text, button0, button1, button2, options);
}

int Messagebox::critical(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                         int button2, Options options)
{
    return codeBox(parent, Critical, title, text, button0, button1, button2, options);
}

// The overloads with button texts return the slot number 0, 1 or 2, or -1 for a rejected box.
int Messagebox::information(QWidget* parent, const QString& title, const QString& text,
                            const QString& button0Text, const QString& button1Text,
                            const QString& button2Text, int defaultButtonNumber, int escapeButtonNumber,
                            Options options)
{
    return textBox(parent, Information, title, text, button0Text, button1Text, button2Text,
                   defaultButtonNumber, escapeButtonNumber, options);
}

int Messagebox::question(QWidget* parent, const QString& title, const QString& text,
                         const QString& button0Text, const QString& button1Text, const QString& button2Text,
                         int defaultButtonNumber, int escapeButtonNumber, Options options)
{
    return textBox(parent, Question, title, text, button0Text, button1Text, button2Text, defaultButtonNumber,
                   escapeButtonNumber, options);
}

int Messagebox::warning(QWidget* parent, const QString& title, const QString& text,
                        const QString& button0Text, const QString& button1Text, const QString& button2Text,
                        int defaultButtonNumber, int escapeButtonNumber, Options options)
{
    return textBox(parent, Warning, title, text, button0Text, button1Text, button2Text, defaultButtonNumber,
                   escapeButtonNumber, options);
}

int Messagebox::critical(QWidget* parent, const QString& title, const QString& text,
                         const QString& button0Text, const QString& button1Text, const QString& button2Text,
                         int defaultButtonNumber, int escapeButtonNumber, Options options)
{
    return textBox(parent, Critical, title, text, button0Text, button1Text, button2Text, defaultButtonNumber,
                   escapeButtonNumber, options);
}

void Messagebox::about(QWidget* parent, const QString& title, const QString& text)
{
    ScopedDialog<Messagebox> box(title, text, Information, Ok | Default, NoButton, NoButton, parent,
                                 Qt::MSWindowsFixedSizeDialogHint, NoOption);
    const QIcon windowIcon = box->windowIcon();
    // actualSize may be smaller than the 64 by 64 asked for, so a small icon is not forced to that
    // size. Without a window icon the information icon stays.
    const QPixmap pixmap = windowIcon.pixmap(windowIcon.actualSize(QSize(64, 64)));
    if (!pixmap.isNull())
    {
        box->setIconPixmap(pixmap);
    }
    box->exec();
}

void Messagebox::ShowMessage(QWidget* parent, const VyxCore::Message& message)
{
    // The wrapped type selects the overload below; passing the plain message on would call this
    // one again.
    ShowMessage(parent, VyxCore::MessageDialogHelper(message, Ok, NoButton, NoButton, nullptr, NoOption));
}

// The message type picks the icon, and types without a case of their own are shown as information.
// The call blocks until the box is answered, so a result pointer must stay valid that long.
void Messagebox::ShowMessage(QWidget* parent, const VyxCore::MessageDialogHelper& dialogMessage)
{
    const QString title = QString::fromUtf8(dialogMessage.Title().c_str());
    const QString text = QString::fromUtf8(dialogMessage.Text().c_str());
    const int b0 = dialogMessage.Button0();
    const int b1 = dialogMessage.Button1();
    const int b2 = dialogMessage.Button2();
    const Options options = dialogMessage.DialogOptions();
    int result = 0;
    switch (dialogMessage.Type())
    {
    case VyxCore::Message::Question:
        result = question(parent, title, text, b0, b1, b2, options);
        break;
    case VyxCore::Message::Warning:
        result = warning(parent, title, text, b0, b1, b2, options);
        break;
    case VyxCore::Message::Error:
        result = critical(parent, title, text, b0, b1, b2, options);
        break;
    default:
        result = information(parent, title, text, b0, b1, b2, options);
        break;
    }
    // A null pointer means that the caller does not want the answer.
    if (dialogMessage.Result())
    {
        *dialogMessage.Result() = result;
    }
}

QPixmap Messagebox::standardIcon(Icon icon)
{
    QStyle::StandardPixmap standard;
    switch (icon)
    {
    case Information:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case Warning:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case Critical:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case Question:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        // NoIcon and WindowIcon have no counterpart in the style and give a null pixmap.
        return QPixmap();
    }
    QStyle* style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, nullptr);
    return style->standardIcon(standard, nullptr, nullptr).pixmap(size, size);
}

// Returns the former hook so that a caller can put it back later.
Messagebox::AnswerHook Messagebox::SetAnswerHook(AnswerHook hook)
{
    AnswerHook previous = Hook();
    Hook() = hook;
    return previous;
}

QString Messagebox::text() const
{
    return mpTextLabel->text();
}

void Messagebox::setText(const QString& text)
{
    mpTextLabel->setText(text);
    // With AutoText the content decides whether the text counts as rich, so wrapping is settled
    // again for each new text.
    ApplyWordWrap();
}

Qt::TextFormat Messagebox::textFormat() const
{
    return mpTextLabel->textFormat();
}

void Messagebox::setTextFormat(Qt::TextFormat format)
{
    mpTextLabel->setTextFormat(format);
    ApplyWordWrap();
}

// Rich text wraps; plain text keeps only its own line breaks, so its longest line sets the width
// of the label.
void Messagebox::ApplyWordWrap()
{
    const Qt::TextFormat format = mpTextLabel->textFormat();
    mpTextLabel->setWordWrap(format == Qt::RichText ||
                             (format == Qt::AutoText && Qt::mightBeRichText(mpTextLabel->text())));
}

Messagebox::Icon Messagebox::icon() const
{
    return mIcon;
}

void Messagebox::setIcon(Icon icon)
{
    const QPixmap pixmap = icon == WindowIcon ? windowIcon().pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off)
                                              : standardIcon(icon);
    if (IsValidPixmap(pixmap))
    {
        mpIconLabel->setPixmap(pixmap);
    }
    // Remembered so that changeEvent can fetch the picture again from a new style.
    mIcon = icon;
}

QPixmap Messagebox::iconPixmap() const
{
    return mpIconLabel->pixmap();
}

void Messagebox::setIconPixmap(const QPixmap& pixmap)
{
    if (IsValidPixmap(pixmap))
    {
        mpIconLabel->setPixmap(pixmap);
        // Marks the picture as the caller's own; otherwise a style change would replace it with a
        // standard icon.
        mIcon = NoIcon;
    }
}

// Returns the slot of a code or -1. NoButton is not found, because the slots below the count hold
// real codes.
int Messagebox::indexOf(int code) const
{
    for (int i = 0; i < mButtonCount; ++i)
    {
        if (mButtons[i] == code)
        {
            return i;
        }
    }
    return -1;
}

QString Messagebox::buttonText(int code) const
{
    const int index = indexOf(code);
    return index < 0 ? QString() : mpButtons[index]->text();
}

void Messagebox::setButtonText(int code, const QString& text)
{
    const int index = indexOf(code);
    if (index < 0)
    {
        return;
    }
    mpButtons[index]->setText(text);
    // The shortcut has to follow the caption, or keyPressEvent would still answer to the old
    // letter.
    mpButtons[index]->setShortcut(QKeySequence::mnemonic(text));
    // Old and new size are the same: the event only makes the layout place its widgets again, at
    // once rather than through the event queue.
    QResizeEvent event(size(), size());
    QApplication::sendEvent(this, &event);
}

// Shrinks both labels to their contents and measures them. With a text of 200 by 40, an icon of 32
// by 32, margins of 10 and a spacing of 5, the band is 200 + 20 + 5 + 32 = 257 wide and 40 high,
// the larger of the two heights.
QSize Messagebox::CalculateLabelFrameSize() const
{
    mpTextLabel->adjustSize();
    mpIconLabel->adjustSize();
    QSize band(mpTextLabel->width() + Metric(BaseStyle::MetricFrameMarginLeft) +
                   Metric(BaseStyle::MetricFrameMarginRight),
               mpTextLabel->height());
    if (IsValidPixmap(mpIconLabel->pixmap()))
    {
        band.rwidth() += Metric(BaseStyle::MetricElementSpacing) + mpIconLabel->width();
        band.setHeight(qMax(mpTextLabel->height(), mpIconLabel->height()));
    }
    return band;
}

QSize Messagebox::CalculateCheckBoxFrameSize() const
{
    if (!mpCheckBox)
    {
        // An empty size adds no height and cannot widen the total.
        return QSize(0, 0);
    }
    mpCheckBox->adjustSize();
    mpCheckBoxText->adjustSize();
    return QSize(Metric(BaseStyle::MetricFrameMarginLeft) + Metric(BaseStyle::MetricFrameMarginRight) +
                     mpCheckBox->width() + Metric(BaseStyle::MetricElementSpacing) + mpCheckBoxText->width(),
                 kCheckBoxBandHeight);
}

QSize Messagebox::CalculateButtonFrameSize() const
{
    // There is one gap fewer than there are buttons: three of width 80 with a spacing of 5 and
    // margins of 10 need 10 + 240 + 10 + 10 = 270. CheckButtons keeps the count at 1 or more, so
    // the gap term is not negative.
    const int width = Metric(BaseStyle::MetricFrameMarginLeft) +
                      mButtonCount * Metric(BaseStyle::MetricDialogButtonWidth) +
                      (mButtonCount - 1) * Metric(BaseStyle::MetricElementSpacing) +
                      Metric(BaseStyle::MetricFrameMarginRight);
    return QSize(width, Metric(BaseStyle::MetricElementHeight));
}

// The bands are stacked, so heights add up while the widest band sets the width.
void Messagebox::CalculateSize(QSize& total, const QSize& band) const
{
    total.rheight() += band.height();
    if (band.width() > total.width())
    {
        total.setWidth(band.width());
    }
}

QSize Messagebox::sizeHint() const
{
    // Style and font must be applied before the labels are measured.
    const_cast<Messagebox*>(this)->ensurePolished();

    QSize total(0, 0);
    CalculateSize(total, CalculateLabelFrameSize());
    CalculateSize(total, CalculateCheckBoxFrameSize());
    CalculateSize(total, CalculateButtonFrameSize());

    // The minimum comes first and the screen limit last, so the screen wins: a need of 270 becomes
    // 365, but 300 on a screen 300 wide.
    int width = qMax(total.width(), kMinimumWidth);
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(QPoint(0, 0)));
    // screenAt finds nothing when the position lies outside every screen; the widget's own screen
    // and then the primary one stand in.
    if (!screen)
    {
        screen = this->screen();
    }
    if (!screen)
    {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen)
    {
        width = qMin(width, screen->geometry().width());
    }
    return QSize(width, total.height() + kExtraHeight);
}

// Identifies a message by title and text alone, not by icon, buttons or options. It is read before
// the box opens and again when it finishes, so neither part may change in between if the stored
// answer is to be found again.
QString Messagebox::Key() const
{
    return windowTitle() + mpTextLabel->text();
}

bool Messagebox::HasEscapeButton() const
{
    return mEscapeIndex >= 0 && mEscapeIndex < mButtonCount;
}

// Looks for an answer in a fixed order and opens the box only if none is found. Both lists are
// asked whatever the options of this box are, because an earlier box with the same title and text
// may have filled them.
int Messagebox::exec()
{
    const QString key = Key();
    if (IsMessageHidden(key))
    {
        // A hidden message counts as confirmed with Ok.
        return Ok;
    }
    int remembered = -1;
    if (IsMessageAutoSelect(key, remembered))
    {
        return remembered;
    }
    // Copied: the hook may install another one while it runs.
    const AnswerHook hook = Hook();
    if (hook)
    {
        // the hook may delete the box, or its parent and the box with it
        const QPointer<Messagebox> self(this);
        const bool answered = hook(*this);
        if (!self)
        {
            return Rejected;
        }
        if (answered)
        {
            // A hook that returns true must have set the result before, for example through done,
            // as that value becomes the answer.
            return result();
        }
    }
    // answers Rejected when the box is deleted while the loop runs
    return QDialog::exec();
}

// Finds the clicked button by its sender and ends the dialog with that button's code, which
// becomes both the return value of exec and the value that finished carries. Called without a
// signal there is no sender, and the code stays 0.
void Messagebox::ButtonClicked()
{
    int code = 0;
    for (int i = 0; i < mButtonCount; ++i)
    {
        if (sender() == mpButtons[i])
        {
            code = mButtons[i];
            break;
        }
    }
    done(code);
}

void Messagebox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && HasEscapeButton())
    {
        // Goes through the button, so exec returns its code; without an escape button the key
        // reaches QDialog, which rejects the box.
        mpButtons[mEscapeIndex]->animateClick();
        event->accept();
        return;
    }
    // A mnemonic letter clicks its button with or without Alt.
    const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(event->key())));
    // Pressing Y builds Alt+Y, which is exactly the shortcut of "&Yes". A button without a
    // mnemonic has an empty shortcut and does not match.
    for (int i = 0; i < mButtonCount; ++i)
    {
        if (mpButtons[i]->shortcut().matches(withAlt) == QKeySequence::ExactMatch)
        {
            mpButtons[i]->animateClick();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Leaves out QDialog's own handling; the layout still places the bands when the size changes.
void Messagebox::resizeEvent(QResizeEvent*) {}

void Messagebox::closeEvent(QCloseEvent* event)
{
    // The base class rejects the dialog and so sets the result to Rejected. The escape code must
    // be written after that; exec reads the result once its loop has ended.
    QDialog::closeEvent(event);
    if (HasEscapeButton())
    {
        setResult(mButtons[mEscapeIndex]);
    }
}

void Messagebox::showEvent(QShowEvent* event)
{
    // Tells assistive tools such as screen readers that an alert has appeared.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QDialog::showEvent(event);
}

void Messagebox::changeEvent(QEvent* event)
{
    // Standard icons come from the style and are fetched again; NoIcon also covers a pixmap set by
    // the caller, which is left alone.
    if (event->type() == QEvent::StyleChange && mIcon != NoIcon)
    {
        setIcon(mIcon);
    }
    QDialog::changeEvent(event);
}

// Runs however the dialog finishes, so the tick counts no matter which button was used.
void Messagebox::SaveCheckBoxState(int)
{
    if (mpCheckBox && mpCheckBox->isChecked())
    {
        SetMessageHidden(Key());
    }
}

void Messagebox::SaveRememberState(int result)
{
    if (mpCheckBox && mpCheckBox->isChecked())
    {
        SetMessageAutoSelect(Key(), result);
    }
}

// One list for the whole program, empty at first and shared by all boxes.
QList<quint32>& Messagebox::GetHideList()
{
    static QList<quint32> static_hide_list;
    return static_hide_list;
}

QMap<quint32, int>& Messagebox::GetAutoSelectList()
{
    static QMap<quint32, int> static_auto_select_list;
    return static_auto_select_list;
}

void Messagebox::SetMessageHidden(const QString& key)
{
    const quint32 hash = Qt48StringHash(key);
    // Keeps each hash in the list once, however often the message is hidden.
    if (!GetHideList().contains(hash))
    {
        GetHideList().append(hash);
    }
}

bool Messagebox::IsMessageHidden(const QString& key)
{
    return GetHideList().contains(Qt48StringHash(key));
}

void Messagebox::SetMessageAutoSelect(const QString& key, int result)
{
    // A later answer for the same key replaces the earlier one.
    GetAutoSelectList().insert(Qt48StringHash(key), result);
}

bool Messagebox::IsMessageAutoSelect(const QString& key, int& result)
{
    const QMap<quint32, int>& map = GetAutoSelectList();
    // constFind leaves the map unchanged when the key is absent, where the non-const operator[]
    // would insert an entry.
    const QMap<quint32, int>::const_iterator it = map.constFind(Qt48StringHash(key));
    if (it == map.constEnd())
    {
        // The output is set on failure too, so the caller does not read a stale value.
        result = -1;
        return false;
    }
    result = it.value();
    return true;
}

} // namespace VyxGui
