/*
 * Exercises the log through its static interface and checks the files it leaves on disk. The
 * fixture gives every test a temporary folder and shuts the log down afterwards, since the
 * instance belongs to the whole process. Helpers list the files, split one into lines and compare
 * a record column by column. Many checks count lines: a first file begins with eight header lines
 * and the start record, so the records of a test start at index 9.
 */
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "clientcommon/Log.h"
#include "clientcommon/MaintenanceClientLog.h"
#include "clientcommon/WriteLog.h"
#include "testsupport/TestEnvironment.h"
#include "vyxcore/base/LogRecord.h"

using clientcommon::Log;

namespace
{

const QString Stars(98, QLatin1Char('*'));

// Init refuses to replace an existing instance, so a log left over from one test would make the
// next one fail. TearDown runs before the members are destroyed, which closes the file while
// mFolder still exists.
class LogFile : public ::testing::Test
{
protected:
    void TearDown() override { Log::Shutdown(); }

    QString Folder() const { return QString::fromStdString(mFolder.Path()); }
    QString BasePath() const { return Folder() + QStringLiteral("/maintenance_client"); }

    // Level 5 is the default, so the tests can show both records that are kept and records (6 and
    // 7) that are dropped.
    bool InitProgramLog(unsigned level = 5)
    {
        return Log::Init(BasePath(), level, QStringLiteral("Maintenance Tool"), QStringLiteral("1.0.1.16"),
                         QString());
    }

    QStringList Files(const QString& pattern = QStringLiteral("*.txt")) const
    {
        return QDir(Folder()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    QStringList Lines(const QString& fileName) const
    {
        QFile file(Folder() + QLatin1Char('/') + fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Splitting at the line ends leaves an empty last piece if the file ends with one. Taking
        // it off makes the size of the list the true number of lines and reveals an unfinished
        // record.
        EXPECT_EQ(QString(), lines.takeLast()) << "every line ends with a line end";
        return lines;
    }

    // The single file this process started.
    QString OwnFile() const
    {
        // The star before ".txt" also admits names with a counter. Use this before a rotation, as
        // it expects exactly one file of this process.
        const QStringList files =
            Files(QStringLiteral("maintenance_client_*_pid%1*.txt").arg(QCoreApplication::applicationPid()));
        EXPECT_EQ(1, files.size()) << files.join(' ').toStdString();
        return files.value(0);
    }

    // Creates a file with a chosen modification time, which is what the clean-up sorts by. A
    // failing ASSERT leaves just this helper, not the calling test.
    void MakeFile(const QString& name, const QDateTime& modified, const QByteArray& content = "old")
    {
        QFile file(Folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        ASSERT_TRUE(file.flush()); // a later flush would set the time again
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    VyxTest::TemporaryFolder mFolder;
};

// Columns: time (26), level (14), category (14), text.
void ExpectRecord(const QString& line, const QString& level, const QString& category, const QString& text)
{
    // The pattern covers 24 characters of time and the two blanks that fill the column to 26.
    static const QRegularExpression time(
        QRegularExpression::anchoredPattern(R"(\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d-\d{3}  )"));
    EXPECT_TRUE(time.match(line.left(26)).hasMatch()) << line.toStdString();
    // leftJustified pads but does not cut, so callers pass the category already shortened to 12
    // characters.
    EXPECT_EQ(level.leftJustified(14) + category.leftJustified(14) + text, line.mid(26));
}

} // namespace

// Follows a first start from the file name through the header to the start record, then checks
// that further Init calls are refused.
TEST_F(LogFile, FirstFileHasItsNameHeaderAndStartRecord)
{
    // There is no instance yet, so this must vanish; the count of nine lines below shows that it
    // did.
    Log::Write(QStringLiteral("before the file"), QStringLiteral("app"), 1);
    // The stamp in the name has whole seconds. A start at 5.7 s is named 5, which would lie before
    // an exact starting time, hence one second of slack on both sides.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(InitProgramLog());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QString name = OwnFile();
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(maintenance_client_(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)_pid%1\.txt)")
            .arg(QCoreApplication::applicationPid())));
    const QRegularExpressionMatch match = pattern.match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    const QString stamp = match.captured(1);
    const QDateTime started = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    EXPECT_LE(before, started);
    EXPECT_GE(after, started);

    const QStringList lines = Lines(name);
    ASSERT_EQ(9, lines.size());
    EXPECT_EQ(Stars, lines[0]);
    EXPECT_EQ("*", lines[1]);
    EXPECT_EQ("*    File:Maintenance Tool- LogFile - Tamsk & Velmora VYX GmbH", lines[2]);
    // The blank at the end is expected: the version text is empty here and the header always
    // writes the separator.
    EXPECT_EQ("*    Vers: 1.0.1.16 ", lines[3]);
    EXPECT_EQ("*    Date: " + stamp, lines[4]);
    EXPECT_EQ("*", lines[5]);
    EXPECT_EQ(Stars, lines[6]);
    EXPECT_EQ("", lines[7]);
    ExpectRecord(lines[8], "Info", "startup", "Start logging ...");

    EXPECT_FALSE(InitProgramLog()) << "one instance per process";
    EXPECT_FALSE(Log::Init(QString(), 5, "p", "v", "t"));
    // The refused calls must not have added anything to the running file.
    EXPECT_EQ(9, Lines(name).size());
}

// Sends records through the handler and directly through Write, and checks the level filter, the
// column widths and the formatting of absent parts.
TEST_F(LogFile, RecordsOfTheHandlerAndOfWriteInTheirColumns)
{
    ASSERT_TRUE(InitProgramLog());
    VyxCore::SetLogHandler handler(&MaintenanceClientLog);
    // The records carry the source line of their call. The expected numbers below are offsets from
    // this one, so the calls must stay on consecutive lines directly after it.
    const int line = __LINE__ + 1;
    VYX_LOG(3, 0, "Config", "Gr\u00fcn");
    VYX_LOG(5, 0, "Maintenance", "kept");
    VYX_LOG(6, 0, "Maintenance", "verbose is dropped");
    VYX_LOG(7, 0, "Maintenance", "debug is dropped");
    // Cast to unsigned, -1 becomes the largest value and lies above the file's level.
    VYX_LOG(-1, 0, "Maintenance", "negative is dropped");
    // Null component and message leave out their parts, so two blanks remain between the colon and
    // the bracket. The "(0)" appears because the level is below 2.
    VYX_LOG(0, 0, nullptr, nullptr);
    Log::Write(QStringLiteral("first\nsecond"), QStringLiteral("a category of 16"), 1);
    Log::Write(QStringLiteral("unknown level"), QStringLiteral("app"), 6);

    const QStringList lines = Lines(OwnFile());
    // Nine lines of the start, three records from the handler and two lines for the one text that
    // contains a line break.
    ASSERT_EQ(14, lines.size()) << lines.join('\n').toStdString();
    ExpectRecord(
        lines[9], "Important", "maintenance",
        QStringLiteral("Important: Config - Gr\u00fcn [%1 (line %2), TestBody]").arg(__FILE__).arg(line));
    ExpectRecord(
        lines[10], "Info", "maintenance",
        QStringLiteral("Info: Maintenance - kept [%1 (line %2), TestBody]").arg(__FILE__).arg(line + 1));
    ExpectRecord(lines[11], "Fatal error", "maintenance",
                 QStringLiteral("Fatal error (0):  [%1 (line %2), TestBody]").arg(__FILE__).arg(line + 5));
    // The category is cut after 12 characters. The rest of the text follows on a line of its own,
    // without columns.
    ExpectRecord(lines[12], "Error", "a category o", "first");
    EXPECT_EQ("second", lines[13]);
}

// Twelve files match the prefix "maintenance" and the suffix ".txt". Newest first they are
// server_9 to server_1, then a, b and c; the first ten stay, so b and c are deleted.
TEST_F(LogFile, AllButTheTenNewestMatchingFilesAreRemovedBeforeANewFile)
{
    const QDateTime oldest(QDate(2020, 1, 1), QTime(0, 0));
    // Three share the oldest time: among equal times the name decides.
    MakeFile("maintenance_a.txt", oldest);
    MakeFile("maintenance_b.txt", oldest);
    MakeFile("maintenance_c.txt", oldest);
    for (int i = 1; i <= 9; ++i)
    {
        MakeFile(QStringLiteral("maintenance_server_%1.txt").arg(i), oldest.addSecs(3600 * i));
    }
    // These three must survive although they are old: one has another suffix, one another prefix,
    // and the third is a folder.
    MakeFile("maintenance.log", oldest);
    MakeFile("other.txt", oldest);
    ASSERT_TRUE(QDir(Folder()).mkdir("maintenance_folder.txt"));

    ASSERT_TRUE(InitProgramLog());

    // The new file comes on top of the ten kept ones, because the clean-up runs before it is
    // created.
    QStringList expected{"maintenance_a.txt", OwnFile(), "other.txt"};
    for (int i = 1; i <= 9; ++i)
    {
        expected << QStringLiteral("maintenance_server_%1.txt").arg(i);
    }
    expected.sort();
    EXPECT_EQ(expected.join(' ').toStdString(), Files().join(' ').toStdString());
    EXPECT_EQ(QStringList{"maintenance.log"}, Files("*.log"));
    EXPECT_TRUE(QDir(Folder() + "/maintenance_folder.txt").exists());
}

// Fills the first file past its limit and checks that the crossing record stays whole in the old
// file and that the next one opens the new file.
TEST_F(LogFile, TheRecordThatCrossesTheLimitEndsTheFileAndANewOneFollows)
{
    ASSERT_TRUE(InitProgramLog());
    // Taken now, while there is just one file of this process.
    const QString first = OwnFile();
    const QString big(1024 * 1024, QLatin1Char('x'));
    // Nine records of 1048576 characters make 9437184 bytes, still below the limit. The tenth
    // alone brings the text to 10485760, and header and columns go on top, so the rotation comes
    // exactly after it.
    for (int i = 0; i < 10; ++i)
    {
        Log::Write(big, QStringLiteral("fill"), 5);
    }
    Log::Write(QStringLiteral("after"), QStringLiteral("app"), 5);

    const QStringList files = Files();
    ASSERT_EQ(2, files.size()) << files.join(' ').toStdString();
    // The new name has either a later time or a counter, so the second file is found by comparison
    // and not by its place in the list.
    const QString second = files.at(files.at(0) == first ? 1 : 0);

    const QStringList old = Lines(first);
    // Eight header lines, the start record, ten big records and the closing line.
    ASSERT_EQ(20, old.size());
    EXPECT_EQ("*    File:Maintenance Tool- LogFile - Tamsk & Velmora VYX GmbH", old[2]);
    for (int i = 9; i < 19; ++i)
    {
        ExpectRecord(old[i], "Info", "fill", big);
    }
    EXPECT_EQ("starting new log file...", old[19]);
    EXPECT_GE(QFileInfo(Folder() + "/" + first).size(), Log::MaximumFileSize);

    const QStringList fresh = Lines(second);
    // Eight header lines, the line that reports the rotation and the record "after". The start
    // record is missing here, since Init alone writes it.
    ASSERT_EQ(10, fresh.size());
    EXPECT_EQ(Stars, fresh[0]);
    EXPECT_EQ("new log file started.", fresh[8]);
    ExpectRecord(fresh[9], "Info", "app", "after");
}

// Occupies the names that the log could choose and checks that it moves on to the counter "_1"
// without touching them.
TEST_F(LogFile, AnExistingFileOfTheSameNameIsKept)
{
    // Files of this process for the coming seconds, as a rotation within one second leaves them.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Four consecutive seconds are taken, so the name is occupied even if Init runs up to three
    // seconds after the time was read.
    for (int s = 0; s < 4; ++s)
    {
        taken << QStringLiteral("maintenance_client_%1_pid%2.txt")
                     .arg(now.addSecs(s).toString("yyyy-MM-dd_hh-mm-ss"))
                     .arg(QCoreApplication::applicationPid());
        MakeFile(taken.last(), now.addSecs(-60), "earlier file");
    }
    ASSERT_TRUE(InitProgramLog());

    const QStringList files = Files();
    // Four old files are fewer than ten, so the clean-up removes none and the new one makes five.
    ASSERT_EQ(5, files.size()) << files.join(' ').toStdString();
    const QStringList counted = Files("maintenance_client_*_pid*_1.txt");
    ASSERT_EQ(1, counted.size());
    // Six characters are the length of "_1.txt"; without them the name must be one of those taken.
    EXPECT_TRUE(taken.contains(counted[0].chopped(6) + ".txt")) << counted[0].toStdString();
    EXPECT_EQ(Stars, Lines(counted[0]).value(0));
    for (const QString& name : taken)
    {
        QFile file(Folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ("earlier file", file.readAll()) << name.toStdString();
    }
}

// The folder is missing, so opening fails although the name is free; StartLogFile has to give up
// instead of trying counters forever.
TEST_F(LogFile, WithoutAFolderEveryRecordIsDropped)
{
    EXPECT_FALSE(Log::Init(Folder() + "/missing/maintenance_client", 5, "p", "v", "t"));
    Log::Write(QStringLiteral("lost"), QStringLiteral("app"), 1);
    // Even a correct path is refused now, because the instance without a file still exists.
    EXPECT_FALSE(InitProgramLog()) << "the instance stays";
    EXPECT_TRUE(Files().isEmpty());
}

// At level 5 the stop record is written, at level 4 it is not, while the start record appears in
// both cases.
TEST_F(LogFile, ShutdownWritesItsRecordOnlyAtLevelFiveOrMore)
{
    for (const unsigned level : {5u, 4u})
    {
        // Each round has its own folder, so the count of one file is not disturbed by the round
        // before.
        VyxTest::TemporaryFolder folder;
        const QString base = QString::fromStdString(folder.Path()) + "/maintenance_client";
        ASSERT_TRUE(Log::Init(base, level, "p", "v", "t"));
        Log::Shutdown();
        Log::Write(QStringLiteral("after shutdown"), QStringLiteral("app"), 1);
        const QStringList files = QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files);
        ASSERT_EQ(1, files.size());
        QFile file(QString::fromStdString(folder.Path()) + "/" + files[0]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        // The split keeps the empty piece after the last line end. Level 5 therefore gives 8 + 1 +
        // 1 + 1 = 11, and level 4 one less.
        ASSERT_EQ(level == 5 ? 11 : 10, lines.size()) << "level " << level;
        if (level == 5)
        {
            ExpectRecord(lines[9], "Info", "shutdown", "Stop logging ...");
        }
        else
        {
            ExpectRecord(lines[8], "Info", "startup", "Start logging ...");
        }
    }
}

// Four threads write 500 records each at the same time. No record may be lost or mixed with
// another, and the records of one thread must keep their order; the order between threads is left
// open.
TEST_F(LogFile, ThreadsWriteWholeLines)
{
    ASSERT_TRUE(InitProgramLog());
    const int perThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < perThread; ++i)
                {
                    Log::Write(QStringLiteral("thread %1 record %2").arg(t).arg(i), QStringLiteral("app"), 3);
                }
            });
    }
    // All threads must have ended before the file is read and before TearDown deletes the log,
    // which may happen only when nobody writes any more.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    const QStringList lines = Lines(OwnFile());
    ASSERT_EQ(9 + 4 * perThread, lines.size());
    // Holds the record number expected next for each thread.
    std::vector<int> next(4, 0);
    for (int i = 9; i < lines.size(); ++i)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(R"(^.{26}Important     app           thread (\d) record (\d+)$)")
                .match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        const int t = match.captured(1).toInt();
        EXPECT_EQ(next[t]++, match.captured(2).toInt()) << "each thread's records stay in order";
    }
}

// Shows that the cut of long messages protects the older files. 12000 messages of 4096 bytes fill
// about five files, so the earlier ones stay among the ten kept. Uncut, at over 60 KB each, they
// would fill about seventy and push the earlier files out.
TEST_F(LogFile, DiscoveryTrafficWritesBoundedRecordsAndLeavesEarlierFilesInPlace)
{
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    const QStringList earlier{"maintenance_client_earlier_1.txt", "maintenance_client_earlier_2.txt",
                              "maintenance_client_earlier_3.txt"};
    for (int i = 0; i < earlier.size(); ++i)
    {
        MakeFile(earlier.at(i), yesterday.addSecs(i));
    }
    ASSERT_TRUE(InitProgramLog());
    // Noted before the traffic starts, because the rotations soon add more files of this process.
    const QString first = OwnFile();
    VyxCore::SetLogHandler handler(&MaintenanceClientLog);

    // A minute of services with a 60 KB address saying Hello and Bye, 200 messages a second.
    const std::string url = "http://127.0.0.1:8011/" + std::string(60 * 1024, 'x');
    const std::string added = "Added service " + url;
    const std::string removed = "Removed service " + url;
    // Points at the first VYX_LOG in the loop, four lines further down; lines added between the
    // two change the offset.
    const int line = __LINE__ + 4;
    for (int i = 0; i < 60 * 200; ++i)
    {
        if (i % 2 == 0)
            VYX_LOG(3, 0, "WebServiceRepositoryWithFilter::OnServiceAdded", added);
        else
            VYX_LOG(3, 0, "WebServiceRepositoryWithFilter::OnServiceRemoved", removed);
    }

    for (const QString& name : earlier)
    {
        EXPECT_TRUE(QFileInfo::exists(Folder() + QLatin1Char('/') + name)) << name.toStdString();
    }
    const QStringList lines = Lines(first);
    ASSERT_GT(lines.size(), 9);
    // The message is plain ASCII, so the cut falls exactly at the limit and no bytes are given
    // back for a split character.
    const std::size_t kept = VyxCore::MaximumLogMessageBytes;
    ExpectRecord(
        lines[9], "Important", "maintenance",
        QStringLiteral("Important: WebServiceRepositoryWithFilter::OnServiceAdded - %1 [... %2 bytes "
                       "cut] [%3 (line %4), TestBody]")
            .arg(QString::fromStdString(added.substr(0, kept)))
            .arg(added.size() - kept)
            .arg(__FILE__)
            .arg(line));
}
