/*
 * Writes the process's log records into a series of size-limited files. Write filters by level
 * without a lock and hands the record to WriteImpl, which locks, appends the columns, flushes and,
 * once the file is full, calls NextLogFile. That closes the file and lets StartLogFile delete old
 * files, find a free name and write the header. StartLogFile and NextLogFile take no lock
 * themselves: their callers hold mMutex, which is recursive because Init and the destructor call
 * WriteImpl while holding it.
 */
#include "clientcommon/Log.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringConverter>

#include "clientcommon/WriteLog.h"

namespace clientcommon
{

std::atomic<Log*> Log::mpLog{nullptr};
std::atomic<quint32> Log::mLogLevel{7};
QString Log::mProductName = QStringLiteral("Unknown T&V Client Software");
QString Log::mVersionString = QStringLiteral("0.0.0.0");
QString Log::mVersionSpecial = QStringLiteral("not log supporting alpha");

namespace
{

const char* const TimeOfNameFormat = "yyyy-MM-dd_hh-mm-ss";
const char* const TimeOfRecordFormat = "yyyy-MM-dd  hh:mm:ss-zzz";
// The time format yields 24 characters, so 26 leaves two blanks before the level. A category is
// cut to 12 characters and padded to 14 for the same reason; the longest level name, "Fatal
// error", has 11.
const int TimeWidth = 26;
const int LevelWidth = 14;
const int CategoryWidth = 14;
const int CategoryLength = 12;

} // namespace

bool Log::Init(const QString& basePath, unsigned level, const QString& productName, const QString& version,
               const QString& versionText)
{
    if (basePath.isEmpty())
    {
        return false;
    }
    mLogLevel = level;
    mProductName = productName;
    mVersionString = version;
    mVersionSpecial = versionText;
    if (mpLog != nullptr)
    {
        return false;
    }
    Log* log = new Log(basePath);
    // The instance is published before its file is open. A record arriving from another thread now
    // either waits for the lock or finds the file closed and is dropped.
    mpLog = log;

    QMutexLocker<QRecursiveMutex> lock(&log->mMutex);
    if (!log->StartLogFile())
    {
        return false;
    }
    // Goes straight to WriteImpl and so past the level filter: the start record also appears in a
    // file of level 4.
    log->WriteImpl(QStringLiteral("Start logging ..."), QStringLiteral("startup"), 5);
    return true;
}

void Log::Write(const QString& text, const QString& category, unsigned level)
{
    // The pointer is read once, so the null check and the call use the same value.
    Log* log = mpLog;
    // Lower numbers are more severe: a file of level 5 takes 0 to 5 and drops 6 and 7.
    if (log != nullptr && level <= mLogLevel)
    {
        log->WriteImpl(text, category, level);
    }
}

void Log::Shutdown()
{
    // The pointer is cleared before the object goes, so later calls of Write find no instance. A
    // second Shutdown deletes null, which does nothing.
    delete mpLog.exchange(nullptr);
}

// The file name given here is never opened; StartLogFile sets the real one first.
Log::Log(const QString& basePath) : mFile(QStringLiteral("not_relevant.txt")), mBasePath(basePath) {}

Log::~Log()
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (mFile.isOpen())
    {
        // WriteImpl does not filter, so the level has to be checked here for the stop record.
        if (mLogLevel >= 5)
        {
            WriteImpl(QStringLiteral("Stop logging ..."), QStringLiteral("shutdown"), 5);
        }
        mStream.flush();
        mFile.close();
    }
}

bool Log::StartLogFile()
{
    // Runs before the new file exists, so up to ten older files and the new one remain. During a
    // rotation the file just closed counts among the older ones.
    DeleteAtticLogs();

    const QString startTime = QDateTime::currentDateTime().toString(QLatin1String(TimeOfNameFormat));
    const QString name = mBasePath + QLatin1Char('_') + startTime + QStringLiteral("_pid") +
                         QString::number(QCoreApplication::applicationPid());
    // A rotation within the same second meets its own previous file: that one is kept and the
    // new file gets a counter instead of truncating it.
    QString fileName = name + QStringLiteral(".txt");
    for (int counter = 1;; ++counter)
    {
        mFile.setFileName(fileName);
        // NewOnly makes creation fail if the name is taken, so the check and the creation are one
        // step and two processes cannot claim the same file.
        if (mFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        {
            break;
        }
        const QFileInfo existing(fileName);
        // Tells a taken name from a real failure such as a missing folder; without it the loop
        // would never end there. A dangling link counts as taken, although exists() is false for
        // it.
        if (!existing.exists() && !existing.isSymLink())
        {
            return false;
        }
        fileName = name + QLatin1Char('_') + QString::number(counter) + QStringLiteral(".txt");
    }

    mStream.setDevice(&mFile);
    // Clears the left alignment and other formatting that the previous file set on this shared
    // stream.
    mStream.reset();
    mStream.setEncoding(QStringConverter::System);
    const QString stars(98, QLatin1Char('*'));
    mStream << stars << '\n'
            << "*\n"
            << "*    File:" << mProductName << "- LogFile - "
            << "Tamsk & Velmora VYX GmbH" << '\n'
            << "*    Vers: " << mVersionString << ' ' << mVersionSpecial << '\n'
            << "*    Date: " << startTime << '\n'
            << "*\n"
            << stars << '\n'
            << '\n';
    mStream.setFieldAlignment(QTextStream::AlignLeft);
    mStream.flush();
    return true;
}

void Log::NextLogFile()
{
    if (mFile.isOpen())
    {
        // Written directly to the stream, because WriteImpl would check the size again and start
        // another rotation.
        mStream << "starting new log file..." << '\n';
        mStream.flush();
    }
    mFile.close();
    if (StartLogFile())
    {
        mStream << "new log file started." << '\n';
        mStream.flush();
    }
}

void Log::DeleteAtticLogs()
{
    const int slash = mBasePath.lastIndexOf(QLatin1Char('/'));
    // A base path without a slash means the current folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : mBasePath.left(slash);
    const QString baseName = mBasePath.mid(slash + 1);
    // "maintenance_client" gives "maintenance": the files of every client variant go together.
    QString prefix = baseName;
    for (int i = baseName.size() - 2; i >= 0; --i)
    {
        if (baseName.at(i) == QLatin1Char('_'))
        {
            prefix = baseName.left(i);
            break;
        }
    }
    const QString suffix = QStringLiteral(".txt");

    QFileInfoList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& entry : entries)
    {
        const QString fileName = entry.fileName();
        // The length test keeps prefix and suffix from sharing characters: with the prefix
        // "a.txt", the name "a.txt" alone would otherwise pass both checks.
        if (fileName.size() >= prefix.size() + suffix.size() && fileName.startsWith(prefix) &&
            fileName.endsWith(suffix))
        {
            files.append(entry);
        }
    }
    // Newest first; equal times are ordered by name, so which files get deleted does not depend on
    // the order of the listing.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b)
              {
                  const QDateTime timeA = a.lastModified();
                  const QDateTime timeB = b.lastModified();
                  return timeA != timeB ? timeA > timeB : a.fileName() < b.fileName();
              });
    for (int i = KeptOlderFiles; i < files.size(); ++i)
    {
        QFile::remove(files.at(i).filePath());
    }
}

void Log::WriteImpl(const QString& text, const QString& category, unsigned level)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    // Writing to a closed device would make Qt warn, and a warning comes back here through
    // the message bridge: a record without a file is dropped quietly instead.
    if (!mFile.isOpen())
    {
        return;
    }
    mStream.setFieldWidth(TimeWidth);
    mStream << QDateTime::currentDateTime().toString(QLatin1String(TimeOfRecordFormat));
    mStream.setFieldWidth(LevelWidth);
    mStream << QLatin1String(VyxCore::LogLevelName(level));
    mStream.setFieldWidth(CategoryWidth);
    mStream << category.left(CategoryLength);
    // Back to 0, as the width would otherwise pad the text and the line end too.
    mStream.setFieldWidth(0);
    mStream << text << '\n';
    mStream.flush();

    // Checked after writing, so a record is never split between two files and a file may exceed
    // the limit by its last record.
    if (mFile.size() >= MaximumFileSize)
    {
        NextLogFile();
    }
}

} // namespace clientcommon
