#pragma once

#include <QtGlobal>

namespace VyxCore
{

// The fields of one time code value; copied field by field, never shared.
class TimecodePrivate
{
public:
    virtual ~TimecodePrivate() = default;

    void Copy(const TimecodePrivate& other);
    // Orders two values by their start offsets alone: -1, 0 or 1.
    int Compare(const TimecodePrivate& other) const;

    qint32 mFrameRate = 25000;
    bool mDrop = false;
    qint64 mFrame = 0;
    qint32 mOffsetHours = 0;
    qint32 mOffsetMinutes = 0;
    qint32 mOffsetSeconds = 0;
    qint32 mOffsetFrames = 0;
    bool mCompatibility = true;
    bool mCutted = true;
};

} // namespace VyxCore
