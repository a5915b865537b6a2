/*
 * Edits a frame number through text that is converted both ways by a TimecodeConverter. Typed text
 * passes through the Validator, which reshapes it at once, but mFrame changes only when the text
 * is read: on Return, on loss of focus or on GetFrame(true). In the other direction SetFrame
 * clamps, stores and shows a frame, and the setters for type, format, range and captions go
 * through Render to do the same with the current one. mPrevFrame holds the frame that Escape
 * restores. Clamping is done in KeepInRange for both directions.
 */
#include "vyxgui/media/TimecodeEdit.h"

#include <limits>

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
const QString kNoTimecode = QStringLiteral("--:--:--:--");
const QString kNoFrames = QStringLiteral("---");
const int kTimecodeDigits = 8;
// Last cursor place in the masked text "99:99:99:99".
const int kLastMaskPosition = 11;

// The validator keeps a minus sign for these types only and drops it for the others.
bool IsSigned(TimecodeEdit::Type type)
{
    return type == TimecodeEdit::TypeDelta || type == TimecodeEdit::TypeDone ||
           type == TimecodeEdit::TypeTodo;
}
} // namespace

// A new Type needs a pair here and a case in both TextToFrame and FrameToText, which otherwise
// give -1 and an empty string.
TimecodeEdit::TypeXmlText::TypeXmlText()
{
    Add(TypePosition, "position");
    Add(TypeOffset, "offset");
    Add(TypeDelta, "delta");
    Add(TypeDone, "done");
    Add(TypeTodo, "todo");
}

const TimecodeEdit::TypeXmlText TimecodeEdit::TypeXmlText::mInstance;

TimecodeEdit::Validator::Validator(TimecodeEdit* editor, bool anchor)
    : QValidator(editor), mEditor(editor), mAnchor(anchor)
{
}

// Reduces the text to its digits and field mark, counts the cursor in those characters, then
// rebuilds the mask and turns the cursor back into a text position. Typing 5 at the end of
// "01:00:00:00" gives nine digits; the leftmost goes and the result is "10:00:00:05" with the
// cursor at 11.
QValidator::State TimecodeEdit::Validator::validate(QString& input, int& pos) const
{
    // The placeholders hold no digits, so in time code mode the code below would turn them into
    // zeros.
    if (input == kNoTimecode || input == kNoFrames)
    {
        return Acceptable;
    }
    bool minus = false;
    QString digits;
    int cursor = pos;
    for (int i = 0; i < input.size(); ++i)
    {
        const QChar c = input.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*'))
        {
            digits += c;
            continue;
        }
        // A minus counts wherever it stands in the text, so it can be typed at any cursor place;
        // it is put back in front at the end.
        minus = minus || c == QLatin1Char('-');
        if (i < pos)
        {
            --cursor;
        }
    }
    cursor = qBound(0, cursor, int(digits.size()));
    minus = minus && IsSigned(mEditor->GetType());

    if (mEditor->GetActiveMode() == VyxCore::TimecodeConverter::ModeTimecode)
    {
        const bool fieldMark = digits.endsWith(QLatin1Char('*'));
        digits.remove(QLatin1Char('*'));
        const int count = int(digits.size());
        if (count > kTimecodeDigits)
        {
            const int surplus = count - kTimecodeDigits;
            if (mAnchor)
            {
                digits.remove(qMin(cursor, count), surplus);
                // With the cursor near the end, remove finds fewer characters than the surplus;
                // truncate cuts the rest.
                digits.truncate(kTimecodeDigits);
                cursor = qMin(cursor, kTimecodeDigits);
            }
            else
            {
                digits = digits.right(kTimecodeDigits);
                cursor = qMax(0, cursor - surplus);
            }
        }
        else if (count < kTimecodeDigits)
        {
            const QString zeros(kTimecodeDigits - count, QLatin1Char('0'));
            if (mAnchor)
            {
                digits.insert(qMin(cursor, count), zeros);
            }
            else
            {
                // Erasing the last digit of "12:34:56:78" leaves seven digits, which become
                // "01:23:45:67". The cursor moves along with the zeros and so stays behind the
                // same digit.
                digits.prepend(zeros);
                cursor += int(zeros.size());
            }
        }
        // Each pair of digits before the cursor but the last is followed by a ':'.
        cursor = qMin(cursor + (cursor - 1) / 2, kLastMaskPosition);
        input = digits.mid(0, 2) + QLatin1Char(':') + digits.mid(2, 2) + QLatin1Char(':') + digits.mid(4, 2) +
                QLatin1Char(':') + digits.mid(6, 2);
        if (fieldMark)
        {
            input += QLatin1Char('*');
        }
    }
    else
    {
        // Frame numbers have no fixed length, so they are neither padded nor cut.
        input = digits;
    }
    if (minus)
    {
        input.prepend(QLatin1Char('-'));
        ++cursor;
    }
    pos = cursor;
    return Acceptable;
}

TimecodeEdit::TimecodeEdit(VyxCore::TimecodeConverter* converter, Type type, Format format, QWidget* parent)
    : QLineEdit(parent), mType(type), mFormat(format), mMin(std::numeric_limits<VORN_QUAD>::min()),
      mMax(std::numeric_limits<VORN_QUAD>::max())
{
    // SetUp comes first so that the rendering set off by the next two calls finds the validator
    // and the margin connection in place.
    SetUp();
    SetConverter(converter);
    SetFrame(-1);
}

TimecodeEdit::TimecodeEdit(QWidget* parent)
    : QLineEdit(parent), mMin(std::numeric_limits<VORN_QUAD>::min()),
      mMax(std::numeric_limits<VORN_QUAD>::max())
{
    SetUp();
    SetFrame(-1);
}

void TimecodeEdit::SetUp()
{
    mTextColor = palette().color(QPalette::Text);
    mCaptionColor = mTextColor;
    mValidator = new Validator(this, false);
    setValidator(mValidator);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    mMenu = new QMenu(this);
    using Mode = VyxCore::TimecodeConverter;
    mActionTimecode = mMenu->addAction(tr(Mode::ModeDisplayText::mInstance.Text(Mode::ModeTimecode).c_str()),
                                       this, &TimecodeEdit::ModeTimecode);
    mActionFrames = mMenu->addAction(tr(Mode::ModeDisplayText::mInstance.Text(Mode::ModeFrames).c_str()),
                                     this, &TimecodeEdit::ModeFrames);
    mActionTimecode->setCheckable(true);
    mActionFrames->setCheckable(true);

    // textChanged, unlike textEdited, also reports text set by the program, so the margins follow
    // both.
    connect(this, &QLineEdit::textChanged, this, &TimecodeEdit::UpdateMargins);
    connect(this, &QLineEdit::returnPressed, this, &TimecodeEdit::SlotEditingFinished);
}

// The editor does not own the converter: replacing it only cuts the old one's connections to this
// editor. A null converter is allowed, and FormatConverter then means frame numbers.
void TimecodeEdit::SetConverter(VyxCore::TimecodeConverter* converter)
{
    if (mConverter)
    {
        disconnect(mConverter, nullptr, this, nullptr);
    }
    mConverter = converter;
    if (mConverter)
    {
        connect(mConverter, &VyxCore::TimecodeConverter::ModeChanged, this, &TimecodeEdit::UpdateGuiTimecode);
        // Only the concrete converters have this signal.
        if (mConverter->metaObject()->indexOfSignal("UpdateTimecode()") >= 0)
        {
            // The string form is needed because the signal is not declared in the base class, so
            // its address cannot be named here.
            connect(mConverter, SIGNAL(UpdateTimecode()), this, SLOT(UpdateGuiTimecode()));
        }
    }
    Render();
}

void TimecodeEdit::SetConverterOptions(VyxCore::TimecodeConverterOptions options)
{
    mOptions = options;
    Render();
}

void TimecodeEdit::SetType(Type type)
{
    mType = type;
    Render();
}

void TimecodeEdit::SetFormat(Format format)
{
    mFormat = format;
    Render();
}

void TimecodeEdit::SetMin(VORN_QUAD value)
{
    // The bound is limited by the other one, so mMin never passes mMax. Moving 0..100 to 200..300
    // by SetMin(200) and then SetMax(300) ends at 100..300; SetRange sets both at once and takes
    // them in either order.
    mMin = qMin(value, mMax);
    Render();
}

void TimecodeEdit::SetMax(VORN_QUAD value)
{
    mMax = qMax(value, mMin);
    Render();
}

void TimecodeEdit::SetRange(VORN_QUAD a, VORN_QUAD b)
{
    mMin = qMin(a, b);
    mMax = qMax(a, b);
    Render();
}

void TimecodeEdit::SetFrame(VORN_QUAD frame)
{
    const VORN_QUAD previous = mFrame;
    mFrame = KeepInRange(frame);
    // An edit under way starts again from the owner's newest frame: that is what Escape restores.
    mPrevFrame = mFrame;
    ShowFrame();
    if (mFrame != previous)
    {
        // Emitted last, so a listener that reads the editor finds the new frame and its text.
        emit FrameChanged(mFrame);
    }
}

// Reading with update may itself emit FrameChanged, but it leaves the text as typed.
VORN_QUAD TimecodeEdit::GetFrame(bool update)
{
    if (update)
    {
        UpdateFrameFromText();
    }
    return mFrame;
}

// Without limits set, a position of -7 becomes -1 while a delta of -7 stays. The lower bound is
// applied last and wins if the two conflict.
VORN_QUAD TimecodeEdit::KeepInRange(VORN_QUAD value) const
{
    VORN_QUAD low = mMin;
    // -1 means "no value" and stays allowed for the unsigned types.
    if ((mType == TypePosition || mType == TypeOffset) && low < -1)
    {
        low = -1;
    }
    value = qMin(value, mMax);
    return qMax(value, low);
}

VORN_QUAD TimecodeEdit::TextToFrame(Type type, VyxCore::TimecodeConverter::Mode mode,
                                    const QString& text) const
{
    switch (type)
    {
    case TypePosition:
        return VyxCore::TimecodeConverter::ToPosition(mConverter, mode, text, mOptions);
    case TypeOffset:
        return VyxCore::TimecodeConverter::ToOffset(mConverter, mode, text, mOptions);
    case TypeDelta:
    case TypeDone:
    case TypeTodo:
        return VyxCore::TimecodeConverter::ToDelta(mConverter, mode, text, mOptions);
    }
    // Reached only by a number outside the enumerators, which the fixed underlying type allows.
    return -1;
}

QString TimecodeEdit::FrameToText(Type type, VyxCore::TimecodeConverter::Mode mode, VORN_QUAD frame) const
{
    switch (type)
    {
    case TypePosition:
        return VyxCore::TimecodeConverter::FromPosition(mConverter, mode, frame, mOptions);
    case TypeOffset:
        return VyxCore::TimecodeConverter::FromOffset(mConverter, mode, frame, mOptions);
    case TypeDelta:
    case TypeDone:
    case TypeTodo:
        return VyxCore::TimecodeConverter::FromDelta(mConverter, mode, frame, mOptions);
    }
    return QString();
}

// Goes through the frame and back, so different spellings of one value come out alike.
QString TimecodeEdit::Adjust(const QString& text) const
{
    const VyxCore::TimecodeConverter::Mode mode = GetActiveMode();
    return FrameToText(mType, mode, TextToFrame(mType, mode, text));
}

VyxCore::TimecodeConverter::Mode TimecodeEdit::GetActiveMode() const
{
    return GetActiveFormat() == FormatTimecode ? VyxCore::TimecodeConverter::ModeTimecode
                                               : VyxCore::TimecodeConverter::ModeFrames;
}

// A fixed format wins over the converter. With FormatConverter, any converter mode but ModeFrames
// counts as time code.
int TimecodeEdit::GetActiveFormat() const
{
    if (mFormat != FormatConverter)
    {
        return mFormat;
    }
    return mConverter && mConverter->GetMode() != VyxCore::TimecodeConverter::ModeFrames ? FormatTimecode
                                                                                         : FormatFrames;
}

void TimecodeEdit::SetTextColor(const QColor& color)
{
    mTextColor = color;
    OverrideTextColor(*this, color);
    Render();
}

void TimecodeEdit::SetTextColor(TextColor color)
{
    SetTextColor(ToTextColor(color));
}

QColor TimecodeEdit::ToTextColor(TextColor color)
{
    switch (color)
    {
    case ColorVyx:
        return VYXColors::VYX;
    case ColorRed:
        return QColor(Qt::red);
    case ColorHighlightedText:
        return VYXColors::StyleHighlightedText;
    case ColorDisabledText:
        return VYXColors::StyleButtonTextDis;
    case ColorText:
        // ColorText shares the return after the switch with numbers that match no enumerator.
        break;
    }
    return VYXColors::StyleText;
}

void TimecodeEdit::SetCaptionText(const QString& text)
{
    mCaptionText = text;
    Render();
}

void TimecodeEdit::SetCaptionPosition(CaptionPosition position)
{
    mCaptionPosition = position;
    Render();
}

void TimecodeEdit::SetCaptionAlignment(Qt::Alignment alignment)
{
    mCaptionAlignment = alignment;
    Render();
}

void TimecodeEdit::SetCaptionColor(const QColor& color)
{
    mCaptionColor = color;
    Render();
}

void TimecodeEdit::SetCaptionVisible(bool visible)
{
    mCaptionVisible = visible;
    Render();
}

void TimecodeEdit::UpdateGuiTimecode()
{
    Render();
}

// Sets the converter's mode and not mFormat, so an editor with a fixed format keeps its form.
// Without a converter nothing happens.
void TimecodeEdit::ModeFrames()
{
    if (mConverter)
    {
        mConverter->SetMode(VyxCore::TimecodeConverter::ModeFrames);
    }
}

void TimecodeEdit::ModeTimecode()
{
    if (mConverter)
    {
        mConverter->SetMode(VyxCore::TimecodeConverter::ModeTimecode);
    }
}

// Takes about half the contents width, but no more than leaves room for the widest time code. A
// width of 203 gives 100 + 3 = 103; if the widest text needs 120, the limit of 83 applies instead.
int TimecodeEdit::CaptionOffset() const
{
    const int contentsWidth = contentsRect().width();
    const int maskWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("-99:99:99:99*"));
    return qMin(int((contentsWidth - 3) * 0.5 + 0.5) + 3, contentsWidth - maskWidth);
}

void TimecodeEdit::UpdateMargins()
{
    int left = 0;
    int top = 0;
    int right = 0;
    if (mCaptionVisible && width() >= 11)
    {
        switch (mCaptionPosition)
        {
        case CaptionLeft:
            left = CaptionOffset();
            break;
        case CaptionRight:
            right = CaptionOffset();
            break;
        case CaptionTop:
            // The top caption takes 30 percent of the height, 12 pixels of 40, and the text is
            // laid out below it.
            top = int(height() * 0.3);
            break;
        }
    }
    // Room for the sign and the field mark keeps the digits still while those come and go.
    const QFontMetrics metrics(font());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    const bool centred = horizontal & Qt::AlignHCenter;
    const bool rightAligned = !centred && (horizontal & (Qt::AlignRight | Qt::AlignTrailing));
    const QString shown = text();
    // Room is reserved only for a mark that is absent and only on a side where its coming would
    // shift the digits. Centred "-01:00:00:00" gets space for the '*' on the right and none on the
    // left, where the minus already stands.
    if ((centred || rightAligned) && !shown.endsWith(QLatin1Char('*')))
    {
        right += metrics.horizontalAdvance(QLatin1Char('*'));
    }
    if ((centred || !rightAligned) && !shown.startsWith(QLatin1Char('-')))
    {
        left += metrics.horizontalAdvance(QLatin1Char('-'));
    }
    setTextMargins(left, top, right, 0);
}

void TimecodeEdit::SlotEditingFinished()
{
    // Losing focus runs focusOutEvent and so FinishEditing again; after Return that second pass
    // finds the text already settled.
    clearFocus();
}

// Setting the current frame again clamps it to the present range and type, so a setter that
// narrows the range can emit FrameChanged. It also replaces typed text that has not been read yet.
void TimecodeEdit::Render()
{
    SetFrame(mFrame);
}

void TimecodeEdit::ShowFrame()
{
    // Without the validator, so the rendered text is shown as made.
    setValidator(nullptr);
    setText(FrameToText(mType, GetActiveMode(), mFrame));
    setValidator(mValidator);
    // Called directly because textChanged does not come when the text stays the same or signals
    // are blocked, while the caption or size may have changed.
    UpdateMargins();
}

void TimecodeEdit::FinishEditing()
{
    UpdateFrameFromText();
    // From here on Escape returns to the frame just accepted, not to the one before the edit.
    mPrevFrame = mFrame;
    // A typed value beyond the range, or in another spelling, is shown as the frame kept.
    if (text() != FrameToText(mType, GetActiveMode(), mFrame))
    {
        ShowFrame();
    }
}

// True for "-00:00:00:00" with the cursor after the minus and nothing selected; false for
// "-00:00:01:00", where Backspace still has a digit to remove.
bool TimecodeEdit::ErasesSignOnly() const
{
    if (hasSelectedText() || cursorPosition() == 0 || !text().startsWith(QLatin1Char('-')) ||
        GetActiveMode() != VyxCore::TimecodeConverter::ModeTimecode)
    {
        return false;
    }
    // The mask puts back every digit erased: once only zeros are left, the sign is what remains.
    for (const QChar c : text())
    {
        if (c.isDigit() && c != QLatin1Char('0'))
        {
            return false;
        }
    }
    return true;
}

void TimecodeEdit::UpdateFrameFromText()
{
    // The frame of the edit's start stays: a read by the owner does not end the edit.
    const VORN_QUAD previous = mFrame;
    // Only the stored frame is clamped here; the text may still show the typed value until
    // FinishEditing.
    mFrame = KeepInRange(TextToFrame(mType, GetActiveMode(), text()));
    if (mFrame != previous)
    {
        emit FrameChanged(mFrame);
    }
}

bool TimecodeEdit::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // The kerning test also ends the matter after one change: later events find kerning off and
    // set no font.
    if ((type == QEvent::Resize || type == QEvent::Polish || type == QEvent::StyleChange) && font().kerning())
    {
        // Kerning would shift the digits as they change.
        QFont unkerned = font();
        unkerned.setKerning(false);
        setFont(unkerned);
    }
    return QLineEdit::event(event);
}

void TimecodeEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Period || key == Qt::Key_Delete) && (event->modifiers() & Qt::KeypadModifier))
    {
        // The keypad's decimal key types two zeros. insert passes the validator, so at the end of
        // "00:00:00:05" it gives "00:00:05:00".
        insert(QStringLiteral("00"));
        event->accept();
        return;
    }
    if (key == Qt::Key_Colon || key == Qt::Key_Semicolon)
    {
        if (GetActiveMode() == VyxCore::TimecodeConverter::ModeTimecode)
        {
            // The search starts one place further on, so a cursor right before a ':' goes on to
            // the next field: in "01:00:00:00" place 2 leads to 6, and place 0 to 3.
            const int colon = int(text().indexOf(QLatin1Char(':'), cursorPosition() + 1));
            if (colon >= 0)
            {
                setCursorPosition(colon + 1);
            }
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape)
    {
        // Emits FrameChanged if a read during the edit had already changed the stored frame.
        SetFrame(mPrevFrame);
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier && ErasesSignOnly())
    {
        const int cursor = cursorPosition();
        setSelection(0, 1);
        del();
        // Removing the sign moves the digits one place to the left, and the cursor goes with them.
        // It was at least 1, as ErasesSignOnly refuses a cursor at 0.
        setCursorPosition(cursor - 1);
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
    {
        // Must come before the base class, which emits returnPressed: its listeners then find the
        // new frame.
        FinishEditing();
    }
    QLineEdit::keyPressEvent(event);
}

void TimecodeEdit::focusInEvent(QFocusEvent* event)
{
    mPrevFrame = mFrame;
    QLineEdit::focusInEvent(event);
}

void TimecodeEdit::focusOutEvent(QFocusEvent* event)
{
    // Read before the base class emits editingFinished, for the same reason as with Return.
    FinishEditing();
    QLineEdit::focusOutEvent(event);
    clearFocus();
}

void TimecodeEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The mode menu replaces the standard edit menu of QLineEdit; without a converter there is no
    // mode to choose and no menu appears.
    if (!mConverter)
    {
        return;
    }
    const VyxCore::TimecodeConverter::Mode mode = mConverter->GetMode();
    mActionTimecode->setChecked(mode == VyxCore::TimecodeConverter::ModeTimecode);
    mActionFrames->setChecked(mode == VyxCore::TimecodeConverter::ModeFrames);
    mMenu->popup(event->globalPos());
}

void TimecodeEdit::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the caption lies on top of its background.
    QLineEdit::paintEvent(event);
    if (!mCaptionVisible)
    {
        return;
    }
    QPainter painter(this);
    painter.setPen(mCaptionColor);
    QFont captionFont = font();
    const QRect contents = contentsRect();
    QRect area;
    Qt::Alignment alignment = mCaptionAlignment;
    switch (mCaptionPosition)
    {
    case CaptionTop:
        captionFont.setPixelSize(mCaptionPixelSize);
        // The top caption is held to the upper edge whatever its vertical alignment; the
        // horizontal part is kept.
        alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
        area = contents.adjusted(0, 6, 0, 0);
        break;
    case CaptionLeft:
        // Uses the same offset as UpdateMargins, which keeps caption and text apart. With contents
        // from 0 to 202 and an offset of 103, the left caption starts at 1 and is 100 wide; the
        // right one starts at 103 and is also 100 wide.
        area =
            QRect(contents.left() + 1, contents.top(), contents.width() - CaptionOffset(), contents.height());
        break;
    case CaptionRight:
    {
        const int offset = CaptionOffset();
        area = QRect(offset, contents.top(), contents.right() - offset + 1, contents.height());
        break;
    }
    }
    painter.setFont(captionFont);
    painter.drawText(area, int(alignment), mCaptionText);
}

void SetTimecodeValue(TimecodeEdit* editor, qint32 frame)
{
    if (!editor)
    {
        return;
    }
    // The earlier state is put back instead of false, so signals the caller had already blocked
    // stay blocked.
    const bool blocked = editor->blockSignals(true);
    editor->SetFrame(VORN_QUAD(frame));
    editor->blockSignals(blocked);
}

} // namespace VyxGui
