/*
 * Sends Qt diagnostics through the installed handler and compares the captured log records. The
 * handler applies to the whole process, so each test holds a RestoreQtHandler.
 */
#include <QtGlobal>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/runtime/QtLogHandler.h"

namespace
{
// Puts Qt's own handler back so that later tests print their diagnostics as usual.
struct RestoreQtHandler
{
    // A null handler makes Qt return to its default one.
    ~RestoreQtHandler() { qInstallMessageHandler(nullptr); }
};
} // namespace

TEST(QtLogHandler, QtDiagnosticsReachTheLogWithLevelAndSubLevel)
{
    // Declared first, so it is destroyed last, after the capture.
    RestoreQtHandler restore;
    VyxTest::LogCapture capture;
    VyxCore::QtLogHandler handler;

    qDebug("debug text");
    qWarning("warning text");
    qCritical("critical text");
    qInfo("info text");
    // Called directly, since qFatal would end the process after logging.
    VyxCore::QtLogHandler::HandleLog(QtFatalMsg, "fatal text");

    struct Expected
    {
        const char* message;
        int level;
        int subLevel;
    };
    // The sub level is Qt's type number, which does not rise with severity: fatal is 3, info 4.
    // Info therefore falls outside 1 to 3 and logs at 7, like debug.
    const Expected expected[] = {{"debug text", 7, 0},
                                 {"warning text", 2, 1},
                                 {"critical text", 1, 2},
                                 {"info text", 7, 4},
                                 {"fatal text", 0, 3}};

    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(5u, records.size()) << capture.Dump();
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(expected[i].message, records[i].message);
        EXPECT_EQ(expected[i].level, records[i].level) << expected[i].message;
        EXPECT_EQ(expected[i].subLevel, records[i].subLevel) << expected[i].message;
        EXPECT_EQ("Qt message", records[i].component);
        EXPECT_EQ("HandleLog", records[i].function);
    }
}

TEST(QtLogHandler, StaysInstalledAfterTheObjectIsGone)
{
    RestoreQtHandler restore;
    VyxTest::LogCapture capture;
    {
        // Destroyed at once; the installed handler is a plain function and needs no object.
        VyxCore::QtLogHandler handler;
    }
    qWarning("later warning");
    EXPECT_TRUE(capture.Contains(2, "Qt message", "later warning")) << capture.Dump();
}
