#pragma once

#include <QString>

namespace VyxCore
{

// One entry of a list of film key codes, one per frame. The status is written by the list check;
// the two numbers belong to the caller (both -1 until set), and the second one takes part in
// equality.
class KeyCode
{
public:
    KeyCode(const QString& keycode, int status);

    const QString& GetKeycode() const { return mKeycode; }
    int GetStatus() const { return mStatus; }
    void SetStatus(int status) { mStatus = status; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }
    int GetId() const { return mId; }
    void SetId(int id) { mId = id; }

    bool operator==(const KeyCode& other) const;
    bool operator!=(const KeyCode& other) const { return !(*this == other); }

private:
    QString mKeycode;
    qint32 mStatus;
    qint32 mTag = -1;
    qint32 mId = -1;
};

} // namespace VyxCore
