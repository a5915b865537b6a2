#pragma once

#include <QObject>
#include <QString>

#include "vyxcore/base/EnumStrings.h"
#include "vyxcore/base/VornTypes.h"

namespace VyxCore
{

// Passed unchanged by the widgets through every conversion; only FieldIndicator reads it.
typedef qint32 TimecodeConverterOptions;

// Turns frame numbers into texts and back for the time widgets: positions (frames of the
// material, with its start offset), offsets (frame counts from the start) and signed deltas.
// The static dispatchers also serve callers without a converter and callers in frames mode.
class TimecodeConverter : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        ModeFrames = 0,
        ModeTimecode = 1
    };

    // Texts of stored settings: "frames", "timecode".
    class ModeXmlText : public EnumStrings<Mode>
    {
    public:
        ModeXmlText();
        static const ModeXmlText mInstance;
    };

    // Texts for people: "Frames", "Timecode".
    class ModeDisplayText : public EnumStrings<Mode>
    {
    public:
        ModeDisplayText();
        static const ModeDisplayText mInstance;
    };

    explicit TimecodeConverter(QObject* parent = nullptr);

    // The converter's conversion in time code mode; otherwise the text read as a decimal number,
    // -1 when it is none.
    static VORN_QUAD ToPosition(const TimecodeConverter* converter, Mode mode, const QString& text,
                                TimecodeConverterOptions options);
    static VORN_QUAD ToOffset(const TimecodeConverter* converter, Mode mode, const QString& text,
                              TimecodeConverterOptions options);
    // As ToPosition, but a text that is no number gives 0 without a converter or in frames mode.
    static VORN_QUAD ToDelta(const TimecodeConverter* converter, Mode mode, const QString& text,
                             TimecodeConverterOptions options);
    // The converter's text in time code mode, "--:--:--:--" in place of an empty one; otherwise
    // the frame as a number, "---" for a negative one.
    static QString FromPosition(const TimecodeConverter* converter, Mode mode, VORN_QUAD frame,
                                TimecodeConverterOptions options);
    static QString FromOffset(const TimecodeConverter* converter, Mode mode, VORN_QUAD frames,
                              TimecodeConverterOptions options);
    // As FromPosition, but a negative difference is written with its sign.
    static QString FromDelta(const TimecodeConverter* converter, Mode mode, VORN_QUAD difference,
                             TimecodeConverterOptions options);

public slots:
    virtual Mode GetMode() const = 0;
    // Emits ModeChanged() only when the mode changes.
    virtual void SetMode(Mode mode) = 0;
    virtual VORN_QUAD ToPosition(const QString& text, TimecodeConverterOptions options) const = 0;
    virtual VORN_QUAD ToOffset(const QString& text, TimecodeConverterOptions options) const = 0;
    virtual VORN_QUAD ToDelta(const QString& text, TimecodeConverterOptions options) const = 0;
    virtual QString FromPosition(VORN_QUAD frame, TimecodeConverterOptions options) const = 0;
    virtual QString FromOffset(VORN_QUAD frames, TimecodeConverterOptions options) const = 0;
    virtual QString FromDelta(VORN_QUAD difference, TimecodeConverterOptions options) const = 0;

signals:
    void ModeChanged();
};

} // namespace VyxCore
