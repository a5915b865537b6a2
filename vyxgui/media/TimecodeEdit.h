#pragma once

#include <QColor>
#include <QLineEdit>
#include <QValidator>

#include "vyxcore/base/EnumStrings.h"
#include "vyxcore/timecode/TimecodeConverter.h"

class QAction;
class QMenu;

namespace VyxGui
{

// One-line editor of a frame quantity shown as frame number or time code, following a converter.
// Typed input is rewritten into the time code mask as it is typed; the value is a 64-bit frame
// kept within a range, -1 meaning "no value" for positions and offsets.
class TimecodeEdit : public QLineEdit
{
    Q_OBJECT

public:
    // A fixed underlying type keeps any stored number a valid value.
    enum Type : int
    {
        TypePosition = 0,
        TypeOffset = 1,
        TypeDelta = 2,
        TypeDone = 3,
        TypeTodo = 4
    };
    enum Format : int
    {
        FormatFrames = 0,
        FormatTimecode = 1,
        FormatConverter = 2
    };
    enum TextColor : int
    {
        ColorText = 0,
        ColorVyx = 1,
        ColorRed = 2,
        ColorHighlightedText = 3,
        ColorDisabledText = 4
    };
    // Where the caption sits: over the left half, over the right half, or along the top.
    enum CaptionPosition : int
    {
        CaptionLeft = 0,
        CaptionRight = 1,
        CaptionTop = 2
    };

    // Stored texts of Type: "position", "offset", "delta", "done", "todo".
    class TypeXmlText : public VyxCore::EnumStrings<Type>
    {
    public:
        TypeXmlText();
        static const TypeXmlText mInstance;
    };

    // Rewrites text and cursor in place into the editor's current mask; always Acceptable.
    class Validator : public QValidator
    {
    public:
        Validator(TimecodeEdit* editor, bool anchor);
        State validate(QString& input, int& pos) const override;

    private:
        TimecodeEdit* mEditor;
        // With the anchor, surplus digits go at the cursor instead of at the left.
        bool mAnchor;
    };

    TimecodeEdit(VyxCore::TimecodeConverter* converter, Type type, Format format, QWidget* parent = nullptr);
    explicit TimecodeEdit(QWidget* parent = nullptr);

    void SetConverter(VyxCore::TimecodeConverter* converter);
    VyxCore::TimecodeConverter* GetConverter() const { return mConverter; }
    void SetConverterOptions(VyxCore::TimecodeConverterOptions options);
    void SetType(Type type);
    Type GetType() const { return mType; }
    void SetFormat(Format format);
    Format GetFormat() const { return mFormat; }

    void SetMin(VORN_QUAD value);
    void SetMax(VORN_QUAD value);
    void SetRange(VORN_QUAD a, VORN_QUAD b);
    VORN_QUAD GetMin() const { return mMin; }
    VORN_QUAD GetMax() const { return mMax; }

    // Emits FrameChanged when the stored (clamped) frame changes.
    void SetFrame(VORN_QUAD frame);
    // With update set, the text is read first.
    VORN_QUAD GetFrame(bool update = false);

    VORN_QUAD KeepInRange(VORN_QUAD value) const;
    VORN_QUAD TextToFrame(Type type, VyxCore::TimecodeConverter::Mode mode, const QString& text) const;
    QString FrameToText(Type type, VyxCore::TimecodeConverter::Mode mode, VORN_QUAD frame) const;
    // The canonical form of a text in the active mode, not clamped.
    QString Adjust(const QString& text) const;
    VyxCore::TimecodeConverter::Mode GetActiveMode() const;
    int GetActiveFormat() const;

    void SetTextColor(const QColor& color);
    void SetTextColor(TextColor color);
    static QColor ToTextColor(TextColor color);

    void SetCaptionText(const QString& text);
    QString GetCaptionText() const { return mCaptionText; }
    void SetCaptionPosition(CaptionPosition position);
    void SetCaptionAlignment(Qt::Alignment alignment);
    void SetCaptionColor(const QColor& color);
    void SetCaptionVisible(bool visible);
    bool IsCaptionVisible() const { return mCaptionVisible; }

signals:
    void FrameChanged(long long frame);

public slots:
    void UpdateGuiTimecode();
    void ModeFrames();
    void ModeTimecode();
    void UpdateMargins();
    void SlotEditingFinished();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUp();
    void Render();
    void UpdateFrameFromText();
    // Writes the text of the frame, bypassing the validator.
    void ShowFrame();
    // Reads the typed text at the end of an edit and shows the frame kept.
    void FinishEditing();
    // Backspace would only erase a digit that the mask puts back, leaving the minus sign.
    bool ErasesSignOnly() const;
    // Offset of the left or right caption's half, from the contents width.
    int CaptionOffset() const;

    QMenu* mMenu = nullptr;
    QAction* mActionFrames = nullptr;
    QAction* mActionTimecode = nullptr;
    VyxCore::TimecodeConverter* mConverter = nullptr;
    VyxCore::TimecodeConverterOptions mOptions = 0;
    Validator* mValidator = nullptr;
    Type mType = TypePosition;
    Format mFormat = FormatConverter;
    VORN_QUAD mMin;
    VORN_QUAD mMax;
    // The frame shown when the edit began (focus, the owner's last set, or the last Return): what
    // Escape goes back to.
    VORN_QUAD mPrevFrame = -1;
    VORN_QUAD mFrame = -1;
    QColor mTextColor;
    QString mCaptionText;
    bool mCaptionVisible = false;
    QColor mCaptionColor;
    CaptionPosition mCaptionPosition = CaptionLeft;
    Qt::Alignment mCaptionAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int mCaptionPixelSize = 14;
};

// Sets the editor's frame without signals; a null editor is ignored.
void SetTimecodeValue(TimecodeEdit* editor, qint32 frame);

} // namespace VyxGui
