/*
 * Keeps drop counters and carries them through an option string. Writing joins each destination
 * list with commas and escapes it into one quoted item, then adds the three base counts as plain
 * numbers. Reading clears the record and looks each item up by key, so the order of items does not
 * matter. A process-wide atomic flag can withhold the escape buffer, which affects only the two
 * lists.
 */
#include "vyxcore/channelstate/Drops.h"

#include <atomic>
#include <new>

#include "platform/vyxlog/OrloTypes.h"
#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/channelstate/OptionText.h"

namespace VyxCore
{

namespace
{
std::atomic<bool> gEscapeBufferUnobtainable{false};

char* ObtainEscapeBuffer(std::size_t size)
{
    if (gEscapeBufferUnobtainable.load())
    {
        return nullptr;
    }
    // The nothrow form turns a failed allocation into null, which AppendEscapedItem reports as
    // false. That function releases the buffer with delete[], so it has to come from new[].
    return new (std::nothrow) char[size];
}

// {3, 0, 12} gives "3,0,12"; an empty list gives an empty text.
std::string Join(const Drops::List& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (i != 0)
        {
            text += ',';
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}

bool AppendList(std::string& option, const char* key, const Drops::List& numbers)
{
    if (OptionText::AppendEscapedItem(option, key, Join(numbers), ObtainEscapeBuffer))
    {
        return true;
    }
    GlobalOrloLog.Log(OrloLogError, __LINE__, __FILE__, "ToOrloOption",
                      "!VyxCore::ToTrigraph( option + n, option_size - n - 1, GetData( rValue ), "
                      "GetSize( rValue ) )",
                      nullptr);
    return false;
}

// An empty or blank piece counts 0; an empty text is an empty list.
void ReadList(const char* text, const char* key, Drops::List& numbers)
{
    std::string bytes;
    // Numbers are appended, so the caller clears the list first, as FromOrloOption does.
    if (!OptionText::ReadText(text, key, bytes) || bytes.empty())
    {
        return;
    }
    const char* piece = bytes.data();
    const char* end = piece + bytes.size();
    for (;;)
    {
        const char* stop = piece;
        while (stop < end && *stop != ',')
        {
            ++stop;
        }
        qint64 number = 0;
        if (!OptionText::ParseInt64(piece, stop, number))
        {
            number = 0;
        }
        numbers.push_back(number);
        // Tested only after the push, so a trailing comma adds a last 0: "1,,5" gives 1, 0, 5 and
        // "1," gives 1, 0.
        if (stop == end)
        {
            return;
        }
        piece = stop + 1;
    }
}

qint64 Count(qint64 base, const Drops::List& numbers, quint32 destination)
{
    if (numbers.empty())
    {
        return base;
    }
    // With base 5 and counts {2, 3}, destination 1 gives 8 and destination 2 gives 0, not the
    // base.
    if (destination >= numbers.size())
    {
        return 0;
    }
    qint64 sum = 0;
    if (__builtin_add_overflow(numbers[destination], base, &sum))
    {
        // A sum overflows only when both addends have the same sign, so the sign of the base tells
        // which limit was passed.
        return base < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return sum;
}
} // namespace

Drops::Drops(qint64 videoDrops, const List& multiDestVideoDrops, qint64 audioDrops,
             const List& multiDestAudioDrops, qint64 ancDrops)
    : mVideoDrops(videoDrops), mAudioDrops(audioDrops), mAncDrops(ancDrops),
      mMultiDestVideoDrops(multiDestVideoDrops), mMultiDestAudioDrops(multiDestAudioDrops)
{
}

void Drops::Clear()
{
    *this = Drops();
}

qint64 Drops::GetVideoDrops(quint32 destination) const
{
    return Count(mVideoDrops, mMultiDestVideoDrops, destination);
}

qint64 Drops::GetAudioDrops(quint32 destination) const
{
    return Count(mAudioDrops, mMultiDestAudioDrops, destination);
}

bool Drops::ToOrloOption(std::string& option) const
{
    bool result = AppendList(option, "multidestvideodrops", mMultiDestVideoDrops);
    // The call stands before && so that this list is written even when the first one failed.
    result = AppendList(option, "multidestaudiodrops", mMultiDestAudioDrops) && result;
    OptionText::AppendItem(option, ",%s=%lld", "ancdrops", mAncDrops);
    OptionText::AppendItem(option, ",%s=%lld", "audiodrops", mAudioDrops);
    OptionText::AppendItem(option, ",%s=%lld", "videodrops", mVideoDrops);
    return result;
}

bool Drops::FromOrloOption(const char* text)
{
    Clear();
    if (text == nullptr)
    {
        return true;
    }
    // Values that are absent or unreadable stay at the empty list or 0 that Clear left.
    ReadList(text, "multidestvideodrops", mMultiDestVideoDrops);
    ReadList(text, "multidestaudiodrops", mMultiDestAudioDrops);
    OptionText::ReadInt64(text, "ancdrops", mAncDrops);
    OptionText::ReadInt64(text, "audiodrops", mAudioDrops);
    OptionText::ReadInt64(text, "videodrops", mVideoDrops);
    return true;
}

void Drops::SetEscapeBufferUnobtainable(bool unobtainable)
{
    gEscapeBufferUnobtainable.store(unobtainable);
}

} // namespace VyxCore
