#pragma once

#include <QString>

#include "vyxcore/base/VornTypes.h"

namespace VyxCore
{

class TimecodePrivate;

// A frame position with its frame rate (1/1000 fps), drop-frame flag and start offset, and the
// conversions between frame numbers, time code texts, time fields and the packed BCD word of
// serial machine control. The static conversions keep no state and may run on any thread.
class Timecode
{
public:
    // Bits that select the form of ShowTimecodeAs: bit 0 up to minutes, bit 1 up to seconds.
    enum DisplayTypeUpTo : int
    {
        UpToMinutes = 0x1,
        UpToSeconds = 0x2
    };
    // Bit 0 writes unit letters ("01h 02m") instead of colons.
    enum DisplayType : int
    {
        DisplayColons = 0x0,
        DisplayUnits = 0x1
    };

    Timecode();
    Timecode(int frameRate, bool drop, qint64 frame, int offsetHours, int offsetMinutes, int offsetSeconds,
             int offsetFrames, bool compatibility, bool cutted);
    Timecode(const Timecode& other);
    Timecode& operator=(const Timecode& other);
    virtual ~Timecode();

    int GetFrameRate() const;
    bool GetDrop() const;
    qint64 GetFrame() const;
    bool GetCompatibility() const;
    bool GetCutted() const;
    void GetOffset(int& hours, int& minutes, int& seconds, int& frames) const;
    // The offset as text with ':' before the frames; a null text when a field is out of range.
    QString GetOffset(bool cutted) const;

    void SetFrame(qint64 frame);
    void SetFrameRate(int frameRate);
    void SetDrop(bool drop);
    void SetCompatibility(bool compatibility);
    void SetCutted(bool cutted);
    void SetOffset(int hours, int minutes, int seconds, int frames);
    // An unreadable text leaves the offset unchanged.
    void SetOffset(const QString& text);
    // An unreadable text leaves the frame unchanged.
    void SetTime(const QString& text);
    QString GetTime() const;

    qint64 TimeToFrame(const QString& text, bool rightAligned) const;
    QString FrameToTime(qint64 frame) const;

    // Frame number of a time code text or a plain number; -1 when the text is unreadable.
    static qint64 TimeToFrame(const QString& text, int frameRate, bool drop, int offsetHours,
                              int offsetMinutes, int offsetSeconds, int offsetFrames, bool compatibility,
                              bool rightAligned);
    // Time code text of a frame; a null text when it cannot be formed.
    static QString FrameToTime(qint64 frame, int frameRate, bool drop, bool cutted, int offsetHours,
                               int offsetMinutes, int offsetSeconds, int offsetFrames, bool compatibility);
    static bool ValuesToTime(int hours, int minutes, int seconds, int frames, char separator, QString& text,
                             bool cutted);
    static bool TimeToValues(const QString& text, int& hours, int& minutes, int& seconds, int& frames);
    // Reads one field leftwards from the cursor; see the source for the digit rules.
    static bool FindInt(const char* text, int maximum, int& cursor, int& value);

    static qint64 FrameMax(int frameRate, bool drop);
    static double RealFrameRate(int frameRate, bool drop);
    static int ConvertFramerateToFullFps(int frameRate);
    static int TcDiv(int fullFps);
    static bool IsDropFramePossible(int frameRate);
    static void GetRS422Framerate(int& frameRate);

    static bool BcdToTime(quint32 bcd, QString& text, bool& drop);
    static qint64 BcdToFrame(quint32 bcd, int frameRate);
    static bool TimeToBcd(const QString& text, quint32& bcd);

    static QString AdjustTimecodeString(const QString& text);
    static QString AdjustKeycodeString(const QString& text);
    static QString ShowTimecodeAs(const QString& text, DisplayTypeUpTo upTo, DisplayType type);
    static QString ConvertTimecodePulldownBased(const QString& text, qint64 numerator, qint64 denominator);

    static qint64 AdjustAudioPositionToVideo(qint64 position, int frameRate, bool drop);
    static qint64 AdjustAudioPositionDisplayToVideo(qint64 position, int frameRate, bool drop);

private:
    TimecodePrivate* mpData;
};

} // namespace VyxCore
