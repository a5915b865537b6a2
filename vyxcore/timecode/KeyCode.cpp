/*
 * Builds key code entries and compares them by id and text, ignoring status and tag.
 */
#include "vyxcore/timecode/KeyCode.h"

namespace VyxCore
{

KeyCode::KeyCode(const QString& keycode, int status) : mKeycode(keycode), mStatus(status) {}

bool KeyCode::operator==(const KeyCode& other) const
{
    return mId == other.mId && mKeycode == other.mKeycode;
}

} // namespace VyxCore
