#pragma once

#include <atomic>

#include <QFile>
#include <QRecursiveMutex>
#include <QString>
#include <QTextStream>

namespace clientcommon
{

// The program's rotating log file. One instance per process, reached only through the static
// members; any thread may write. Files are named
//   <base path>_<yyyy-MM-dd_hh-mm-ss>_pid<pid>.txt
// and a new one is begun once the current one holds 10485760 bytes or more, after all but the
// ten newest older files of the folder have been deleted.
class Log
{
public:
    // Creates the instance and starts the first file. False for an empty base path, when an
    // instance exists already, or when the file does not open (the instance then stays and
    // drops every record).
    static bool Init(const QString& basePath, unsigned level, const QString& productName,
                     const QString& version, const QString& versionText);
    // Dropped while there is no instance or when the level is above the file's level.
    static void Write(const QString& text, const QString& category, unsigned level);
    // Only when no other thread can write any more.
    static void Shutdown();

    static constexpr qint64 MaximumFileSize = 0xA00000;
    static constexpr int KeptOlderFiles = 10;

private:
    explicit Log(const QString& basePath);
    ~Log();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    bool StartLogFile();
    void NextLogFile();
    void DeleteAtticLogs();
    void WriteImpl(const QString& text, const QString& category, unsigned level);

    // Read without a lock by Write, hence atomic.
    static std::atomic<Log*> mpLog;
    static std::atomic<quint32> mLogLevel;
    static QString mProductName;
    static QString mVersionString;
    static QString mVersionSpecial;

    QRecursiveMutex mMutex;
    QFile mFile;
    QTextStream mStream;
    QString mBasePath;
};

} // namespace clientcommon
