#pragma once

#include "vyxgui/command/Command.h"

#include <QEvent>

// A call carried to the GUI thread by Command::CallFromThread; the caller waits on its flags.
class CommandEvent : public QEvent
{
public:
    static const QEvent::Type kType = QEvent::Type(QEvent::User + 300);

    CommandEvent(const QString& rContext, const QString& rName, Command::Parameter* pParameter, bool* pResult,
                 bool* pDone);

    QString mContext;
    QString mName;
    Command::Parameter* mParameter;
    bool* mResult;
    bool* mDone;
};
