/*
 * Converts between time code texts, frame counts and packed BCD words, and keeps a value record
 * with rate, drop flag, frame, start offset and text options. The value methods hand their record
 * to static functions, which do the work. Reading takes the fields from the right, turns them into
 * frames and subtracts the start offset within one day; writing adds the offset and divides back
 * into fields. Rates are thousandths of a frame per second, rounded to a whole rate for the
 * fields. Input that cannot be converted mostly gives -1, false or an empty text.
 */
#include "vyxcore/timecode/Timecode.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QRegularExpression>

#include "vyxcore/timecode/KeyCodeHandler.h"
#include "vyxcore/timecode/Timecode_p.h"

namespace VyxCore
{

namespace
{

// Labels of drop-frame time code counted at 30 frames per second.
constexpr qint64 DropFramesPerHour = 107892;
// Two labels are skipped in each minute except the first of ten: 1800 + 9 * 1798 = 17982, and six
// such blocks make the hour of 107892.
constexpr qint64 DropFramesPerTenMinutes = 17982;
constexpr qint64 DropFramesFirstMinute = 1800;
constexpr qint64 DropFramesOtherMinute = 1798;

// In thousandths of a frame per second, so up to 1000 fps. Rates below 500 round to a whole rate
// of 0, which the conversions raise to 1.
constexpr int MinFrameRate = 1;
constexpr int MaxFrameRate = 1000000;

bool IsDigit(char c)
{
    // Bytes above 127 fail whether char is signed or not.
    return c >= '0' && c <= '9';
}

// The 8-bit form of a text as the conversions read it: a character beyond Latin-1 becomes '?',
// as QString::toLatin1 gives it. Short texts stay on the stack; time codes are read per frame.
class Latin1Text
{
public:
    explicit Latin1Text(const QString& text) : mSize(static_cast<int>(text.size()))
    {
        char* out = mBuffer;
        // The terminator needs a place too, so at most 63 characters fit the stack buffer.
        if (mSize >= static_cast<int>(sizeof(mBuffer)))
        {
            mLarge.resize(static_cast<size_t>(mSize) + 1);
            out = mLarge.data();
        }
        const QChar* in = text.constData();
        for (int i = 0; i < mSize; ++i)
        {
            const char16_t unit = in[i].unicode();
            out[i] = unit < 0x100 ? static_cast<char>(unit) : '?';
        }
        out[mSize] = '\0';
        mData = out;
    }
    // The data pointer may point into the object's own buffer; a copied pointer would still refer
    // to the source object.
    Latin1Text(const Latin1Text&) = delete;
    Latin1Text& operator=(const Latin1Text&) = delete;

    const char* Data() const { return mData; }
    int Size() const { return mSize; }

private:
    char mBuffer[64];
    std::vector<char> mLarge;
    const char* mData = nullptr;
    int mSize;
};

// Writes a field of 0..999 with at least `width` (2 or 3) digits.
char* AppendField(char* out, int value, int width)
{
    // A value of 100 or more takes three digits even at width 2, so no digit is lost at rates
    // above 100 fps.
    if (value >= 100 || width == 3)
    {
        *out++ = static_cast<char>('0' + value / 100);
        value %= 100;
    }
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// The text of ValuesToTime into a buffer of at least 16 characters; the length, or -1 when a
// field is out of range.
int FormatFields(int hours, int minutes, int seconds, int frames, char separator, bool cutted, char* buffer)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || frames < 0 ||
        frames > 999)
    {
        return -1;
    }
    // The longest text, "23:59:59,999", has 12 characters. No terminator is written; callers use
    // the length.
    char full[20];
    char* out = AppendField(full, hours, 2);
    *out++ = ':';
    out = AppendField(out, minutes, 2);
    *out++ = ':';
    out = AppendField(out, seconds, 2);
    *out++ = separator;
    // A comma stands for 1000 fps and asks for three digits, so frame 7 is written "007".
    out = AppendField(out, frames, separator == ',' ? 3 : 2);
    int skip = 0;
    if (cutted && hours == 0)
    {
        // Skips "00:" or "00:00:" but leaves the seconds: 0, 0, 5, 12 gives "05:12". The separator
        // that remains keeps the text from being read as a plain frame number.
        skip = minutes != 0 ? 3 : 6;
    }
    const int length = static_cast<int>(out - full) - skip;
    std::copy(full + skip, out, buffer);
    return length;
}

bool IsFieldSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == ':' || u == ';' || u == '.' || u == ',';
}

// Differs from the field separators in taking '+' and not ','.
bool IsBcdSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == ':' || u == ';' || u == '.' || u == '+';
}

template <typename Predicate> bool ContainsAny(const QString& text, Predicate isSeparator)
{
    return std::any_of(text.begin(), text.end(), isSeparator);
}

// Compiled before first use, so that threads share it without compiling it lazily at once.
QRegularExpression Compiled(const QString& pattern)
{
    QRegularExpression expression(pattern);
    expression.optimize();
    return expression;
}

// Digits fill the fields from the right ("123456" becomes "::::12:34:56"). Replace-all visits
// empty matches too, as the Qt 4 regular expressions did, which adds the empty leading fields.
QString RightAligned(const QString& text, bool thousandFps)
{
    static const QRegularExpression fields =
        Compiled(QStringLiteral("(\\d{0,2})[:;.,]?(\\d{0,2})[:;.,]?(\\d{0,2})[:;.,]?(\\d{0,2})"));
    static const QRegularExpression fieldsThousand =
        Compiled(QStringLiteral("(\\d{0,3})[:;.,]?(\\d{0,2})[:;.,]?(\\d{0,2})[:;.,]?(\\d{0,2})"));
    // Reversed, the frames field comes first, so greedy groups fill from the right. "123456"
    // becomes "654321", then "65:43:21:" plus ":::" from the empty match at the end, and reversing
    // again restores the digit order.
    QString reversed(text);
    std::reverse(reversed.begin(), reversed.end());
    if (thousandFps)
    {
        // Up to three digits go to the frames: "123456" ends in "1:23,456".
        reversed.replace(fieldsThousand, QStringLiteral("\\1,\\2:\\3:\\4"));
    }
    else
    {
        reversed.replace(fields, QStringLiteral("\\1:\\2:\\3:\\4"));
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// Multiplier of the frames field when a text is read in compatibility mode (whole rate <= 999).
// Above 120 fps it grows with the rate while frame to text keeps dividing by 4: kept as the
// system always read such texts.
int TextFramesMultiplier(int fullFps)
{
    if (fullFps <= 30)
    {
        return 1;
    }
    if (fullFps <= 71)
    {
        return 2;
    }
    // 72 to 90 give 3, 91 to 120 give 4 and 240 gives 8.
    return Timecode::TcDiv(fullFps);
}

// Divisor of the frame number when a text is made in compatibility mode (whole rate <= 999).
int FrameDivisor(int fullFps)
{
    if (fullFps <= 30)
    {
        return 1;
    }
    if (fullFps <= 71)
    {
        // At 60 fps frames 58 and 59 share field 29, and the second one gets the '*' mark.
        return 2;
    }
    if (fullFps <= 99)
    {
        return Timecode::TcDiv(fullFps);
    }
    return 4;
}

bool HasOffset(int hours, int minutes, int seconds, int frames)
{
    return hours != 0 || minutes != 0 || seconds != 0 || frames != 0;
}

// The start offset in frames; -1 when its fields cannot form a readable time code.
qint64 OffsetFrames(int frameRate, bool drop, int hours, int minutes, int seconds, int frames,
                    bool compatibility)
{
    if (!HasOffset(hours, minutes, seconds, frames))
    {
        return 0;
    }
    QString text;
    // The offset goes through the text reader, so skipped labels and the frames multiplier apply
    // to it as to other texts. The inner call passes a zero offset, which returns at the check
    // above and ends the recursion.
    if (!Timecode::ValuesToTime(hours, minutes, seconds, frames, ':', text, true))
    {
        return -1;
    }
    return Timecode::TimeToFrame(text, frameRate, drop, 0, 0, 0, 0, compatibility, false);
}

} // namespace

// --- private record ---------------------------------------------------------------------------

void TimecodePrivate::Copy(const TimecodePrivate& other)
{
    // Copies the values and not the pointer, so two Timecode objects do not share a record.
    mFrameRate = other.mFrameRate;
    mDrop = other.mDrop;
    mFrame = other.mFrame;
    mOffsetHours = other.mOffsetHours;
    mOffsetMinutes = other.mOffsetMinutes;
    mOffsetSeconds = other.mOffsetSeconds;
    mOffsetFrames = other.mOffsetFrames;
    mCompatibility = other.mCompatibility;
    mCutted = other.mCutted;
}

int TimecodePrivate::Compare(const TimecodePrivate& other) const
{
    // Orders by the start offset alone, hours first; rate, frame and flags play no part.
    const qint32 mine[] = {mOffsetHours, mOffsetMinutes, mOffsetSeconds, mOffsetFrames};
    const qint32 theirs[] = {other.mOffsetHours, other.mOffsetMinutes, other.mOffsetSeconds,
                             other.mOffsetFrames};
    for (int i = 0; i < 4; ++i)
    {
        if (mine[i] != theirs[i])
        {
            return mine[i] < theirs[i] ? -1 : 1;
        }
    }
    return 0;
}

// --- value ------------------------------------------------------------------------------------

Timecode::Timecode() : mpData(new TimecodePrivate) {}

// Out-of-range arguments are clamped, not refused. The lowest rate is 1000 here, while the static
// conversions accept rates down to 1.
Timecode::Timecode(int frameRate, bool drop, qint64 frame, int offsetHours, int offsetMinutes,
                   int offsetSeconds, int offsetFrames, bool compatibility, bool cutted)
    : mpData(new TimecodePrivate)
{
    mpData->mFrameRate = qBound(1000, frameRate, MaxFrameRate);
    mpData->mDrop = drop;
    mpData->mFrame = std::max<qint64>(0, frame);
    mpData->mOffsetHours = qBound(0, offsetHours, 23);
    mpData->mOffsetMinutes = qBound(0, offsetMinutes, 59);
    mpData->mOffsetSeconds = qBound(0, offsetSeconds, 59);
    // The limit does not depend on the rate, unlike SetOffset with four numbers.
    mpData->mOffsetFrames = qBound(0, offsetFrames, 999);
    mpData->mCompatibility = compatibility;
    mpData->mCutted = cutted;
}

Timecode::Timecode(const Timecode& other) : mpData(new TimecodePrivate)
{
    mpData->Copy(*other.mpData);
}

Timecode& Timecode::operator=(const Timecode& other)
{
    if (this != &other)
    {
        // Reuses the record this object already owns, so nothing is allocated.
        mpData->Copy(*other.mpData);
    }
    return *this;
}

Timecode::~Timecode()
{
    delete mpData;
}

int Timecode::GetFrameRate() const
{
    return mpData->mFrameRate;
}

bool Timecode::GetDrop() const
{
    return mpData->mDrop;
}

qint64 Timecode::GetFrame() const
{
    return mpData->mFrame;
}

bool Timecode::GetCompatibility() const
{
    return mpData->mCompatibility;
}

bool Timecode::GetCutted() const
{
    return mpData->mCutted;
}

void Timecode::GetOffset(int& hours, int& minutes, int& seconds, int& frames) const
{
    hours = mpData->mOffsetHours;
    minutes = mpData->mOffsetMinutes;
    seconds = mpData->mOffsetSeconds;
    frames = mpData->mOffsetFrames;
}

QString Timecode::GetOffset(bool cutted) const
{
    QString text;
    // Written with ':' even when the drop flag is set.
    ValuesToTime(mpData->mOffsetHours, mpData->mOffsetMinutes, mpData->mOffsetSeconds, mpData->mOffsetFrames,
                 ':', text, cutted);
    return text;
}

void Timecode::SetFrame(qint64 frame)
{
    mpData->mFrame = std::max<qint64>(0, frame);
}

void Timecode::SetFrameRate(int frameRate)
{
    // The frame count and offset are left alone, so the same frame shows another time afterwards.
    mpData->mFrameRate = qBound(1000, frameRate, MaxFrameRate);
}

void Timecode::SetDrop(bool drop)
{
    mpData->mDrop = drop;
}

void Timecode::SetCompatibility(bool compatibility)
{
    mpData->mCompatibility = compatibility;
}

void Timecode::SetCutted(bool cutted)
{
    mpData->mCutted = cutted;
}

void Timecode::SetOffset(int hours, int minutes, int seconds, int frames)
{
    // The frames field must stay below the whole rate: at 25 fps 30 becomes 24. A later change of
    // rate does not repeat this check.
    const int fullFps = std::max(1, ConvertFramerateToFullFps(mpData->mFrameRate));
    mpData->mOffsetHours = qBound(0, hours, 23);
    mpData->mOffsetMinutes = qBound(0, minutes, 59);
    mpData->mOffsetSeconds = qBound(0, seconds, 59);
    mpData->mOffsetFrames = qBound(0, frames, fullFps - 1);
}

void Timecode::SetOffset(const QString& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    // An unreadable text leaves the offset as it was. The frames field may reach 999 here,
    // whatever the rate.
    if (TimeToValues(text, hours, minutes, seconds, frames))
    {
        mpData->mOffsetHours = hours;
        mpData->mOffsetMinutes = minutes;
        mpData->mOffsetSeconds = seconds;
        mpData->mOffsetFrames = frames;
    }
}

void Timecode::SetTime(const QString& text)
{
    // The start offset is taken off while reading, so the stored frame counts from the material's
    // first frame. An unreadable text keeps the old frame.
    const qint64 frame = TimeToFrame(text, false);
    if (frame >= 0)
    {
        mpData->mFrame = frame;
    }
}

QString Timecode::GetTime() const
{
    return FrameToTime(mpData->mFrame);
}

qint64 Timecode::TimeToFrame(const QString& text, bool rightAligned) const
{
    const TimecodePrivate& d = *mpData;
    return TimeToFrame(text, d.mFrameRate, d.mDrop, d.mOffsetHours, d.mOffsetMinutes, d.mOffsetSeconds,
                       d.mOffsetFrames, d.mCompatibility, rightAligned);
}

QString Timecode::FrameToTime(qint64 frame) const
{
    const TimecodePrivate& d = *mpData;
    return FrameToTime(frame, d.mFrameRate, d.mDrop, d.mCutted, d.mOffsetHours, d.mOffsetMinutes,
                       d.mOffsetSeconds, d.mOffsetFrames, d.mCompatibility);
}

// --- text and frames --------------------------------------------------------------------------

qint64 Timecode::TimeToFrame(const QString& text, int frameRate, bool drop, int offsetHours,
                             int offsetMinutes, int offsetSeconds, int offsetFrames, bool compatibility,
                             bool rightAligned)
{
    if (frameRate < MinFrameRate || frameRate > MaxFrameRate)
    {
        return -1;
    }
    // Guards the rates that round to 0.
    const int fullFps = std::max(1, ConvertFramerateToFullFps(frameRate));
    const qint64 frameMax = FrameMax(frameRate, drop);
    // Also the modulus for wrapping, so it must not be 0, which a rate below 500 without drop
    // would give.
    const qint64 dayLength = std::max<qint64>(1, frameMax);

    const qint64 offset =
        OffsetFrames(frameRate, drop, offsetHours, offsetMinutes, offsetSeconds, offsetFrames, compatibility);
    if (offset < 0)
    {
        return -1;
    }

    // Looked up in the text as given, because right alignment rebuilds it.
    const bool fieldMark = !text.isEmpty() && text.back() == QLatin1Char('*');
    QString normalised;
    if (rightAligned)
    {
        // The rebuilt text contains separators, so plain digits are then read as fields and not as
        // a frame number.
        normalised = RightAligned(text, fullFps == 1000);
    }
    const QString& source = rightAligned ? normalised : text;

    const bool hasSeparator = ContainsAny(source, IsFieldSeparator);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    qint64 frames = 0;
    if (hasSeparator)
    {
        int fieldFrames = 0;
        // Fields above their maximum come back clamped, so seconds of 75 count as 59.
        if (!TimeToValues(source, hours, minutes, seconds, fieldFrames))
        {
            return -1;
        }
        frames = fieldFrames;
    }
    else
    {
        bool ok = false;
        // Without separators the text is a frame number and goes through the same formulas with
        // the other fields at 0. A trailing '*' fails here.
        frames = source.toLongLong(&ok);
        // Beyond these bounds every count below leaves the day; checking first keeps it exact.
        if (!ok || frames < 0 || frames > frameMax)
        {
            return -1;
        }
    }

    qint64 count = 0;
    if (drop && (fullFps == 30 || fullFps == 60))
    {
        // Whole minutes since the last multiple of ten have each skipped two labels. 00:01:00:02
        // is 1800 + 2 - 2 = 1800, directly after 00:00:59:29 at 1799.
        const int minuteInTen = minutes % 10;
        qint64 dropped = 2 * minuteInTen;
        // Labels 00 and 01 do not exist in these minutes: 00:01:00:00 gives 1800 + 0 - 0 and
        // 00:01:00:01 gives 1800 + 1 - 1, both frame 1800.
        if (minuteInTen != 0 && seconds == 0 && frames <= 1)
        {
            // a skipped label reads as label 02 of its minute
            dropped = 2 * minuteInTen + frames - 2;
        }
        count = hours * DropFramesPerHour + (minutes / 10) * DropFramesPerTenMinutes +
                minuteInTen * DropFramesFirstMinute + seconds * 30 + frames - dropped;
        if (fullFps == 60)
        {
            // Labels run at 30 per second and stand for two frames; the mark picks the second.
            count = 2 * count + (fieldMark ? 1 : 0);
        }
    }
    else
    {
        qint64 multiplier = 1;
        int markFrames = fieldMark ? 1 : 0;
        // Outside compatibility mode the frames field counts single frames at the full rate.
        if (compatibility && fullFps <= 999)
        {
            // At 50 fps "00:00:01:10*" is 50 + 10 * 2 + 1 = 71, and FrameToTime writes 71 back as
            // the same text.
            multiplier = TextFramesMultiplier(fullFps);
            if (fullFps <= 30)
            {
                // One label per frame leaves nothing for a mark to tell apart.
                markFrames = 0;
            }
        }
        count = (qint64(hours) * 3600 + minutes * 60 + seconds) * fullFps + frames * multiplier + markFrames;
    }

    // A plain frame number already counts from the first frame, so the offset is not taken off.
    if (hasSeparator)
    {
        // A time code before the start offset lies in the previous day's part, as frame to text
        // adds the offset modulo the day.
        count -= offset;
        if (count < 0)
        {
            // At 25 fps with offset 10:00:00:00, the text 09:59:59:24 gives -1 and becomes
            // 2159999, the last frame of the day.
            count += dayLength;
        }
    }
    // The length of the day itself still passes, so 2160000 is accepted at 25 fps; FrameToTime
    // shows it as the start of the day again.
    if (count < 0 || count > frameMax)
    {
        return -1;
    }
    return count;
}

QString Timecode::FrameToTime(qint64 frame, int frameRate, bool drop, bool cutted, int offsetHours,
                              int offsetMinutes, int offsetSeconds, int offsetFrames, bool compatibility)
{
    if (frameRate < MinFrameRate || frameRate > MaxFrameRate)
    {
        return QString();
    }
    const int fullFps = std::max(1, ConvertFramerateToFullFps(frameRate));
    const qint64 offset =
        OffsetFrames(frameRate, drop, offsetHours, offsetMinutes, offsetSeconds, offsetFrames, compatibility);
    if (offset < 0)
    {
        return QString();
    }
    const qint64 dayLength = std::max<qint64>(1, FrameMax(frameRate, drop));
    // (frame + offset) within the day; the common in-day frame without offset needs no division
    qint64 u = frame;
    if (u < 0 || u >= dayLength)
    {
        // The remainder of a negative number is negative or zero in C++, hence the step below: at
        // 25 fps without offset, frame -1 shows 23:59:59:24.
        u %= dayLength;
        if (u < 0)
        {
            u += dayLength;
        }
    }
    if (offset != 0)
    {
        u = (u + offset) % dayLength;
    }

    bool subFrame = false;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 frames = 0;
    if (drop && (fullFps == 30 || fullFps == 60))
    {
        if (fullFps == 60)
        {
            // Two frames share a label at 60 fps; the odd one is remembered for the mark.
            subFrame = u % 2 != 0;
            u /= 2;
        }
        hours = u / DropFramesPerHour;
        const qint64 inHour = u % DropFramesPerHour;
        const qint64 tens = inHour / DropFramesPerTenMinutes;
        qint64 w = inHour % DropFramesPerTenMinutes;
        if (w >= DropFramesFirstMinute)
        {
            // Puts the skipped labels back so that plain division gives the fields. Frame 1800
            // becomes 1802, which is 00:01:00:02; frame 3598 becomes 3602, which is 00:02:00:02.
            // The first minute of the ten has no gap and is left alone.
            w += 2 * ((w - DropFramesFirstMinute) / DropFramesOtherMinute) + 2;
        }
        minutes = 10 * tens + w / DropFramesFirstMinute;
        seconds = (w / 30) % 60;
        frames = w % 30;
    }
    else
    {
        qint64 fieldRate = fullFps;
        if (compatibility && fullFps <= 999)
        {
            const int divisor = FrameDivisor(fullFps);
            // The field then runs to the reduced rate: 50 fps gives 0 to 24 and 120 fps gives 0 to
            // 29.
            fieldRate = fullFps / divisor;
            // Must be taken before the division below discards the remainder.
            subFrame = u % divisor != 0;
            u /= divisor;
        }
        const qint64 totalSeconds = u / fieldRate;
        frames = u % fieldRate;
        seconds = totalSeconds % 60;
        minutes = totalSeconds / 60 % 60;
        hours = totalSeconds / 3600 % 24;
    }

    // The comma also makes FormatFields write three digits. The drop flag alone selects '.', even
    // at a rate where no labels are skipped.
    const char separator = fullFps == 1000 ? ',' : (drop ? '.' : ':');
    char buffer[24];
    int length = FormatFields(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                              static_cast<int>(frames), separator, cutted, buffer);
    if (length < 0)
    {
        return QString();
    }
    if (compatibility && subFrame)
    {
        // The fields need at most 12 characters, so the mark fits the buffer.
        buffer[length++] = '*';
    }
    return QString::fromLatin1(buffer, length);
}

bool Timecode::ValuesToTime(int hours, int minutes, int seconds, int frames, char separator, QString& text,
                            bool cutted)
{
    char buffer[24];
    const int length = FormatFields(hours, minutes, seconds, frames, separator, cutted, buffer);
    // A field out of range leaves the caller's text untouched.
    if (length < 0)
    {
        return false;
    }
    text = QString::fromLatin1(buffer, length);
    return true;
}

bool Timecode::TimeToValues(const QString& text, int& hours, int& minutes, int& seconds, int& frames)
{
    const Latin1Text latin1(text);
    // The cursor passes from one call to the next, so the order from frames to hours is essential.
    // Missing leading fields read as 0: "05:12" is 5 seconds and 12 frames.
    int cursor = latin1.Size() - 1;
    int extra = 0;
    const bool found = FindInt(latin1.Data(), 999, cursor, frames);
    FindInt(latin1.Data(), 59, cursor, seconds);
    FindInt(latin1.Data(), 59, cursor, minutes);
    FindInt(latin1.Data(), 23, cursor, hours);
    // The frames field is required, and a fifth number means the text is no time code. In both
    // cases the outputs are cleared, so nothing half-read is left.
    if (!found || FindInt(latin1.Data(), 99, cursor, extra))
    {
        hours = minutes = seconds = frames = 0;
        return false;
    }
    return true;
}

// Every non-digit left of the cursor is a separator. The digit found is the units, the next two
// leftwards the tens and hundreds; further digits belong to the same field, where a '0' changes
// nothing and any other digit makes the field its maximum. The cursor stops on the non-digit
// before the field; a field above its maximum is clamped to it.
bool Timecode::FindInt(const char* text, int maximum, int& cursor, int& value)
{
    // Skips a trailing '*' as well as separators.
    while (cursor >= 0 && !IsDigit(text[cursor]))
    {
        --cursor;
    }
    if (cursor < 0)
    {
        value = 0;
        return false;
    }
    int result = 0;
    int scale = 1;
    // Three digits keep the result at 999 or less, so long runs cannot overflow.
    for (int place = 0; place < 3 && cursor >= 0 && IsDigit(text[cursor]); ++place, --cursor)
    {
        result += scale * (text[cursor] - '0');
        scale *= 10;
    }
    for (; cursor >= 0 && IsDigit(text[cursor]); --cursor)
    {
        // "0012" stays 12, while "1012" gives the maximum of the field.
        if (text[cursor] != '0')
        {
            result = maximum;
        }
    }
    value = std::min(result, maximum);
    return true;
}

// --- rates --------------------------------------------------------------------------------------

qint64 Timecode::FrameMax(int frameRate, bool drop)
{
    // Frames in a day of 86400 seconds, with a fraction cut off: 2160000 at 25 fps and 2589408 at
    // 29.97 drop, which is 24 hours of 107892 labels.
    return static_cast<qint64>(RealFrameRate(frameRate, drop) * 86400);
}

double Timecode::RealFrameRate(int frameRate, bool drop)
{
    // Rates slightly below a whole number count as that number, because their labels run at the
    // whole rate. Of the listed ones just 29970 and 59940 change with the drop flag.
    switch (frameRate)
    {
    case 14985:
        return 15;
    case 19980:
        return 20;
    case 23976:
        return 24;
    case 47952:
        return 48;
    case 71928:
        return 72;
    case 29970:
        return drop ? 29.97 : 30;
    case 59940:
        return drop ? 59.94 : 60;
    default:
        return drop ? frameRate / 1000.0 : ConvertFramerateToFullFps(frameRate);
    }
}

int Timecode::ConvertFramerateToFullFps(int frameRate)
{
    // Rounds to the nearest whole rate: 29970 gives 30, 23976 gives 24 and 499 gives 0, so callers
    // that divide by it must guard against 0.
    return static_cast<int>(frameRate / 1000.0 + 0.5);
}

// Smallest divisor that brings a whole rate down to 30 or less: 60 gives 2 and 61 gives 3.
int Timecode::TcDiv(int fullFps)
{
    // 64-bit: rounding up must not overflow near INT_MAX
    return fullFps <= 30 ? 1 : static_cast<int>((qint64(fullFps) + 29) / 30);
}

bool Timecode::IsDropFramePossible(int frameRate)
{
    const int fullFps = ConvertFramerateToFullFps(frameRate);
    // Tests the rounded rate, so 30000 qualifies as well as 29970.
    return fullFps == 30 || fullFps == 60;
}

void Timecode::GetRS422Framerate(int& frameRate)
{
    // Brings high rates down in place: 119880 becomes 29970, 71928 becomes 23976 and 50000 becomes
    // 25000. The ranges are tested from the top so that one division applies.
    if (frameRate >= 100001)
    {
        frameRate /= 4;
    }
    else if (frameRate >= 60001)
    {
        frameRate /= 3;
    }
    else if (frameRate >= 30001)
    {
        frameRate /= 2;
    }
    if (frameRate == 14985 || frameRate == 15000)
    {
        frameRate = 24000;
    }
}

// --- BCD ----------------------------------------------------------------------------------------

bool Timecode::BcdToTime(quint32 bcd, QString& text, bool& drop)
{
    // A word of all ones stands for no time code.
    if (bcd == 0xFFFFFFFFu)
    {
        text = QStringLiteral("--:--:--:--");
        drop = false;
        return false;
    }
    // The flag bits lie above the digits of their bytes, so the masks below must remove them
    // before printing.
    drop = (bcd & 0x40u) != 0;
    const bool fieldMark = (bcd & 0x80000000u) != 0 || (bcd & 0x8000u) != 0;
    // Each half byte is a decimal digit, so hexadecimal output shows the digits directly.
    // 0x01020344 has the drop bit 0x40 set and gives "01:02:03.04".
    text = QString::asprintf("%02x:%02x:%02x%c%02x", (bcd >> 24) & 0x3Fu, (bcd >> 16) & 0x7Fu,
                             (bcd >> 8) & 0x7Fu, drop ? '.' : ':', bcd & 0x3Fu);
    if (fieldMark)
    {
        text += QLatin1Char('*');
    }
    return true;
}

qint64 Timecode::BcdToFrame(quint32 bcd, int frameRate)
{
    QString text;
    bool drop = false;
    if (!BcdToTime(bcd, text, drop))
    {
        return -1;
    }
    // The drop flag found in the word selects the way of counting.
    return TimeToFrame(text, frameRate, drop, 0, 0, 0, 0, true, false);
}

bool Timecode::TimeToBcd(const QString& text, quint32& bcd)
{
    // Leaves the word untouched, and keeps the access to the last character below within the text.
    if (text.isEmpty())
    {
        return false;
    }
    const Latin1Text latin1(text);
    const char* s = latin1.Data();
    int pos = latin1.Size() - 1;
    if (ContainsAny(text, IsBcdSeparator))
    {
        // The mark is passed over and leaves no bit in the word.
        if (s[pos] == '*')
        {
            --pos;
        }
        quint32 word = 0;
        for (int field = 0; field < 4 && pos >= 0; ++field)
        {
            // A separator where a digit was expected means an empty field, whose byte stays 0:
            // "1::2" gives 0x00010002.
            if (!IsDigit(s[pos]))
            {
                --pos; // an empty field
                continue;
            }
            quint32 value = static_cast<quint32>(s[pos--] - '0');
            // The tens place also takes the capital letters A to F, so a hexadecimal tens digit
            // survives; the units must be a decimal digit.
            if (pos >= 0 && (IsDigit(s[pos]) || (s[pos] >= 'A' && s[pos] <= 'F')))
            {
                const char tens = s[pos--];
                value |= static_cast<quint32>(IsDigit(tens) ? tens - '0' : tens - 'A' + 10) << 4;
            }
            --pos; // the separator
            // The first field read is the frames and goes to the lowest byte: "01:02:03:04"
            // becomes 0x01020304.
            word |= value << (8 * field);
        }
        bcd = word;
        return true;
    }

    // A plain number: its eight lowest decimal digits, read from the digits themselves so that
    // no magnitude can overflow.
    int begin = 0;
    while (begin < latin1.Size() && (s[begin] == ' ' || (s[begin] >= '\t' && s[begin] <= '\r')))
    {
        ++begin;
    }
    if (begin < latin1.Size() && (s[begin] == '+' || s[begin] == '-'))
    {
        ++begin;
    }
    int end = begin;
    while (end < latin1.Size() && IsDigit(s[end]))
    {
        ++end;
    }
    quint32 word = 0;
    // Eight digits of four bits fill the word: "1234567890" gives 0x34567890. Without digits the
    // word is 0 and the result still true.
    for (int i = std::max(begin, end - 8); i < end; ++i)
    {
        word = (word << 4) | static_cast<quint32>(s[i] - '0');
    }
    bcd = word;
    return true;
}

// --- other texts ----------------------------------------------------------------------------------

QString Timecode::AdjustTimecodeString(const QString& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    // The result can be ignored because a failed read clears the fields, which gives
    // "00:00:00:00".
    TimeToValues(text, hours, minutes, seconds, frames);
    return QString::asprintf("%02d:%02d:%02d:%02d", hours, minutes, seconds, frames);
}

QString Timecode::AdjustKeycodeString(const QString& text)
{
    QString manufacturer;
    QString filmType;
    int prefix = 0;
    int footCount = 0;
    int frameField = 0;
    // The outputs keep their start values when nothing matches, so they must be initialised above.
    KeyCodeHandler::KeycodeToValues(text, manufacturer, filmType, prefix, footCount, frameField);
    // Unchecked: the empty fields of a text that is no key code keep their standard form too.
    return KeyCodeHandler::ValuesToKeycodeText(manufacturer, filmType, prefix, footCount, frameField);
}

QString Timecode::ShowTimecodeAs(const QString& text, DisplayTypeUpTo upTo, DisplayType type)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    if (!TimeToValues(text, hours, minutes, seconds, frames))
    {
        return QString();
    }
    const bool units = (type & DisplayUnits) != 0;
    // Minutes are tested first, so they win when both bits are set.
    if ((upTo & UpToMinutes) != 0)
    {
        return units ? QString::asprintf("%02d%c %02d%c", hours, 'h', minutes, 'm')
                     : QString::asprintf("%02d:%02d", hours, minutes);
    }
    if ((upTo & UpToSeconds) != 0)
    {
        return units ? QString::asprintf("%02d%c %02d%c %02d%c", hours, 'h', minutes, 'm', seconds, 's')
                     : QString::asprintf("%02d:%02d:%02d", hours, minutes, seconds);
    }
    return QString(QLatin1String(""));
}

QString Timecode::ConvertTimecodePulldownBased(const QString& text, qint64 numerator, qint64 denominator)
{
    if (denominator <= 0)
    {
        return QString();
    }
    // Scales the frames field alone; hours, minutes and seconds are kept. With 30 over 24 the
    // ratio is 1.25, and frame 10 becomes 8.
    const double ratio = double(numerator) / double(denominator);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    // A numerator of 0 or less fails the ratio test, which also keeps the division below from
    // dividing by zero.
    if (!(ratio > 0) || !TimeToValues(text, hours, minutes, seconds, frames))
    {
        return QString();
    }
    const double scaled = frames / ratio + 0.5;
    if (!(scaled < 1000))
    {
        return QString(); // no frames field holds it; also keeps the conversion to int defined
    }
    QString result;
    ValuesToTime(hours, minutes, seconds, static_cast<int>(scaled), ':', result, false);
    return result;
}

// --- audio positions ------------------------------------------------------------------------------

namespace
{

bool IsVideoRateExact(int frameRate, bool drop)
{
    // Whole rates and drop counting need no correction; other rates are taken as 1000/1001 of a
    // whole one.
    return frameRate % 1000 == 0 || drop;
}

qint64 Saturated(__int128 value)
{
    // A large position scaled by 1001 can leave the 64-bit range, so the result is clamped to its
    // ends.
    if (value > std::numeric_limits<qint64>::max())
    {
        return std::numeric_limits<qint64>::max();
    }
    if (value < std::numeric_limits<qint64>::min())
    {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(value);
}

} // namespace

qint64 Timecode::AdjustAudioPositionToVideo(qint64 position, int frameRate, bool drop)
{
    if (IsVideoRateExact(frameRate, drop))
    {
        return position;
    }
    // 48000 becomes 48048. The product is formed in 128 bits before dividing, so no precision is
    // lost early.
    return Saturated(static_cast<__int128>(position) * 1001 / 1000);
}

qint64 Timecode::AdjustAudioPositionDisplayToVideo(qint64 position, int frameRate, bool drop)
{
    if (IsVideoRateExact(frameRate, drop))
    {
        return position;
    }
    // The inverse, cut toward zero: 48048 returns to 48000, but position 1 maps to 1 the other way
    // and comes back as 0.
    return Saturated(static_cast<__int128>(position) * 1000 / 1001);
}

} // namespace VyxCore
