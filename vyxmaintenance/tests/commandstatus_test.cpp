// Phases and progress of a task status.
#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxmaintenance/CommandStatus.h"

using namespace vyxmaintenance;

namespace
{
// Compared character for character with the captured log record, so a change of wording in the
// tested class has to be repeated here.
const char* const FinishedWarning =
    "SetProgressPercent - set progress of an already finished command. Default to 100%";
}

TEST(CommandStatus, ConstructionAndPhaseCount)
{
    // Casts the raw values 0 to 10; ct_loggather alone is expected to have two phases, each other
    // value one.
    for (int type = 0; type <= 10; ++type)
    {
        CommandStatus status("id", "", static_cast<eCommandType>(type), cs_pending);
        EXPECT_EQ(type == ct_loggather ? 2 : 1, status.GetPhaseCount()) << type;
    }
    // Finished phases and percent are optional arguments. The 12.5 has to come back as given, not
    // recalculated from the one finished phase.
    CommandStatus status("abc", "10.0.0.1", ct_fetchlog, cs_running, 1, 12.5);
    EXPECT_EQ("abc", status.GetCommandId());
    EXPECT_EQ("10.0.0.1", status.GetClientIp());
    EXPECT_EQ(ct_fetchlog, status.GetCommandType());
    EXPECT_EQ(cs_running, status.GetCommandState());
    EXPECT_EQ(1, status.GetFinishedPhases());
    EXPECT_DOUBLE_EQ(12.5, status.GetProgressPercent());
    EXPECT_TRUE(status.GetErrorDetails().isEmpty());
    EXPECT_TRUE(status.GetProgressDetails().isEmpty());
}

TEST(CommandStatus, OnePhaseTask)
{
    VyxTest::LogCapture log;
    CommandStatus status("id", "", ct_fetchlog, cs_pending);
    status.SetProgressPercent(40);
    EXPECT_DOUBLE_EQ(40, status.GetProgressPercent());
    // Ending the only phase finishes the task: the percent jumps from 40 to 100 and the state
    // changes, and none of it may log.
    status.AdvanceCommandPhase();
    EXPECT_DOUBLE_EQ(100, status.GetProgressPercent());
    EXPECT_EQ(1, status.GetFinishedPhases());
    EXPECT_EQ(cs_finished, status.GetCommandState());
    EXPECT_TRUE(log.Records().empty()) << log.Dump();

    // A late percent must not take a finished task back to 10. It is dropped, and the attempt
    // leaves exactly one log record.
    status.SetProgressPercent(10);
    EXPECT_DOUBLE_EQ(100, status.GetProgressPercent());
    ASSERT_EQ(1u, log.Records().size()) << log.Dump();
    const VyxTest::LogRecord record = log.Records().front();
    EXPECT_EQ(3, record.level);
    EXPECT_EQ(0, record.subLevel);
    EXPECT_EQ("maintenance", record.component);
    EXPECT_EQ(FinishedWarning, record.message);
    EXPECT_EQ("SetProgressPercent", record.function);
    EXPECT_NE(std::string::npos, record.sourceFile.find("CommandStatus"));

    // A further advance stays finished and warns again.
    status.AdvanceCommandPhase();
    EXPECT_EQ(1, status.GetFinishedPhases());
    EXPECT_EQ(2u, log.Records().size());
}

TEST(CommandStatus, TwoPhaseTask)
{
    VyxTest::LogCapture log;
    CommandStatus status("id", "", ct_loggather, cs_running);
    // A percent counts within the current phase: 40 in the first of two gives (0 + 0.4) * 100 / 2
    // = 20, and 40 in the second gives (1 + 0.4) * 100 / 2 = 70.
    status.SetProgressPercent(40);
    EXPECT_DOUBLE_EQ(20, status.GetProgressPercent());
    status.AdvanceCommandPhase();
    EXPECT_DOUBLE_EQ(50, status.GetProgressPercent());
    EXPECT_EQ(1, status.GetFinishedPhases());
    EXPECT_EQ(cs_running, status.GetCommandState());
    status.SetProgressPercent(40);
    EXPECT_DOUBLE_EQ(70, status.GetProgressPercent());
    status.AdvanceCommandPhase();
    EXPECT_DOUBLE_EQ(100, status.GetProgressPercent());
    EXPECT_EQ(2, status.GetFinishedPhases());
    EXPECT_EQ(cs_finished, status.GetCommandState());
    EXPECT_TRUE(log.Records().empty()) << log.Dump();
}

TEST(CommandStatus, FinishedPhasesAboveThePhaseCountNeverFinish)
{
    // Starts with three finished phases although ct_fetchlog has one. The advance must neither
    // count on to 4 nor turn the state to finished.
    CommandStatus status("id", "", ct_fetchlog, cs_running, 3);
    status.AdvanceCommandPhase();
    EXPECT_EQ(3, status.GetFinishedPhases());
    EXPECT_EQ(cs_running, status.GetCommandState());
}

TEST(CommandStatus, CopiesAreIndependentSnapshots)
{
    CommandStatus original("id", "ip", ct_loggather, cs_running, 1, 50);
    original.SetProgressDetails("details");
    original.SetErrorDetails("error");
    CommandStatus copy(original);
    original.SetProgressDetails("changed");
    // Takes the original from one of two phases to finished, while the copy has to keep its count,
    // state and texts.
    original.AdvanceCommandPhase();
    EXPECT_EQ("details", copy.GetProgressDetails());
    EXPECT_EQ("error", copy.GetErrorDetails());
    EXPECT_EQ(1, copy.GetFinishedPhases());
    EXPECT_EQ(2, copy.GetPhaseCount());
    EXPECT_EQ(cs_running, copy.GetCommandState());
}
