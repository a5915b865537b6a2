#pragma once

#include "vyxcore/timecode/TimecodeConverter.h"

namespace VyxCore
{

// A converter that knows only the frame rate and the drop-frame flag; positions and offsets are
// the same. A rate of 0 (the start value) converts nothing.
class SimpleTimecodeConverter : public TimecodeConverter
{
    Q_OBJECT

public:
    explicit SimpleTimecodeConverter(QObject* parent = nullptr);

    // Rate in 1/1000 fps; emits UpdateTimecode().
    void SetFrameRateAndDropFrame(int frameRate, bool drop);

public slots:
    Mode GetMode() const override;
    void SetMode(Mode mode) override;
    VORN_QUAD ToPosition(const QString& text, TimecodeConverterOptions options) const override;
    VORN_QUAD ToOffset(const QString& text, TimecodeConverterOptions options) const override;
    VORN_QUAD ToDelta(const QString& text, TimecodeConverterOptions options) const override;
    // "--:--:--:--" for a negative frame.
    QString FromPosition(VORN_QUAD frame, TimecodeConverterOptions options) const override;
    QString FromOffset(VORN_QUAD frames, TimecodeConverterOptions options) const override;
    QString FromDelta(VORN_QUAD difference, TimecodeConverterOptions options) const override;

signals:
    void UpdateTimecode();

private:
    qint32 mFrameRate = 0;
    bool mDropFrame = false;
    Mode mMode = ModeTimecode;
};

} // namespace VyxCore
