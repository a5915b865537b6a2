#include "vyxcore/runtime/QtLogHandler.h"

#include <QByteArray>
#include <QString>

#include "vyxcore/base/LogRecord.h"

namespace VyxCore
{
namespace
{
// Levels of warning, critical and fatal messages; debug, info and unknown types log as debug.
const int kLevelOfType[3] = {2, 1, 0};

void ForwardMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray text = message.toLocal8Bit();
    QtLogHandler::HandleLog(type, text.constData());
}
} // namespace

QtLogHandler::QtLogHandler()
{
    qInstallMessageHandler(&ForwardMessage);
}

void QtLogHandler::HandleLog(QtMsgType type, const char* message)
{
    const int number = static_cast<int>(type);
    const int level = (number >= 1 && number <= 3) ? kLevelOfType[number - 1] : 7;
    VYX_LOG(level, number, "Qt message", message);
}

} // namespace VyxCore
