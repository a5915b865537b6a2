#include "vyxgui/command/CommandEvent.h"

CommandEvent::CommandEvent(const QString& rContext, const QString& rName, Command::Parameter* pParameter,
                           bool* pResult, bool* pDone)
    : QEvent(kType), mContext(rContext), mName(rName), mParameter(pParameter), mResult(pResult), mDone(pDone)
{
}
