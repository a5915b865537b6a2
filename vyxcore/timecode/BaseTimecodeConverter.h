#pragma once

#include "vyxcore/timecode/TimecodeConverter.h"

namespace VyxCore
{

// A converter with a start offset: positions are shown as time code from the material's first
// frame at that offset. Subclasses may append a field mark through FieldIndicator. A rate of 0
// (the start value) converts nothing.
class BaseTimecodeConverter : public TimecodeConverter
{
    Q_OBJECT

public:
    explicit BaseTimecodeConverter(QObject* parent = nullptr);
    // The rate is framesPerSecond * 1000, truncated; emits UpdateTimecode().
    BaseTimecodeConverter(double framesPerSecond, bool drop, int startOffset, QObject* parent = nullptr);

    // Each emits UpdateTimecode().
    void Reset(double framesPerSecond, bool drop, int startOffset);
    void Reset(int frameRate, bool drop, int startOffset);

public slots:
    Mode GetMode() const override;
    void SetMode(Mode mode) override;
    VORN_QUAD ToPosition(const QString& text, TimecodeConverterOptions options) const override;
    VORN_QUAD ToOffset(const QString& text, TimecodeConverterOptions options) const override;
    VORN_QUAD ToDelta(const QString& text, TimecodeConverterOptions options) const override;
    QString FromPosition(VORN_QUAD frame, TimecodeConverterOptions options) const override;
    // A null text for a negative count.
    QString FromOffset(VORN_QUAD frames, TimecodeConverterOptions options) const override;
    QString FromDelta(VORN_QUAD difference, TimecodeConverterOptions options) const override;
    // Appended to every time code made; none here.
    virtual QString FieldIndicator(TimecodeConverterOptions options) const;

signals:
    void UpdateTimecode();

private:
    // The start offset as time code fields, read back from its text; false when unreadable.
    bool OffsetFields(int& hours, int& minutes, int& seconds, int& frames) const;

    Mode mMode = ModeTimecode;
    qint32 mFrameRate = 0;
    qint32 mStartOffset = 0;
    bool mDropFrame = false;
};

} // namespace VyxCore
