#pragma once

#include <QDateTime>
#include <QString>

// One entry of the job status message stack; not VyxCore::Message.
class Message
{
public:
    int mCode = 0;
    QString mText1;
    QString mText2;
    QString mText3;
    QDateTime mTime;
    QString mJobUUID;
};
