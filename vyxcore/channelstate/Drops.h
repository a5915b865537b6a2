#pragma once

#include <string>
#include <vector>

#include <QtGlobal>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// Video, audio and ancillary-data drops of a channel's running operation, with per-destination
// video and audio counts that add to the base counts when the channel feeds several
// destinations. A plain value that travels as an option string of its own.
class SONDREL_EXPORT Drops
{
public:
    typedef std::vector<qint64> List;

    Drops() = default;
    Drops(qint64 videoDrops, const List& multiDestVideoDrops, qint64 audioDrops,
          const List& multiDestAudioDrops, qint64 ancDrops);

    void Clear();

    // The base count, plus the destination's own count when there are per-destination counts;
    // 0 for a destination beyond them. The sum saturates at the 64-bit limits.
    qint64 GetVideoDrops(quint32 destination) const;
    qint64 GetAudioDrops(quint32 destination) const;

    // Appends the five items, each with a leading comma. False when an escape buffer could not
    // be obtained: that list's value is then left empty and the failure logged.
    bool ToOrloOption(std::string& option) const;
    // Replaces the whole record by what the text holds; a null text clears it. Always true.
    bool FromOrloOption(const char* text);

    // Test seam: while set, the writer obtains no escape buffer.
    static void SetEscapeBufferUnobtainable(bool unobtainable);

    qint64 mVideoDrops = 0;
    qint64 mAudioDrops = 0;
    qint64 mAncDrops = 0;
    List mMultiDestVideoDrops;
    List mMultiDestAudioDrops;
};

} // namespace VyxCore
