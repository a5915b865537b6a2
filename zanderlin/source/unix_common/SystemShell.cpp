// Starting outside programs: the program's half of zanderlin::System.

#include "zanderlin/source/System.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace
{
// Opens a file or URL with the desktop's default program.
const char kOpenerName[] = "xdg-open";
const char kOpenerFallback[] = "/usr/bin/xdg-open";

// Folders can carry the execute bit too, hence the test for a regular file. stat follows symbolic
// links, so a link to a program is accepted.
bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The opener as the first absolute PATH entry that holds it. Relative entries are skipped so
// that the current folder never decides which program runs.
std::wstring OpenerProgram()
{
    const char* path = std::getenv("PATH");
    // An unset PATH becomes one empty entry, which is skipped, and the fallback is returned.
    std::string entries = path ? path : "";
    std::string::size_type start = 0;
    while (start <= entries.size())
    {
        std::string::size_type end = entries.find(':', start);
        if (end == std::string::npos)
        {
            end = entries.size();
        }
        const std::string folder = entries.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
        {
            const std::string candidate = folder + "/" + kOpenerName;
            if (IsExecutableFile(candidate))
            {
                return Utilities::convertUtf8ToWideString(candidate);
            }
        }
        // For the last entry end equals the size, so start moves one past it and the loop ends.
        start = end + 1;
    }
    return Utilities::convertUtf8ToWideString(kOpenerFallback);
}

// Writes held-back backslashes literally; parseArguments calls it once it is known that no quote
// follows them.
void AppendPending(std::string& argument, int& pending)
{
    argument.append(static_cast<std::string::size_type>(pending), '\\');
    pending = 0;
}
} // namespace

// The target is split like a command line, so a path with spaces must arrive in double quotes to
// stay one argument.
void System::openWithDefaultProgram(const std::wstring& target, const bool& firstFlag, const bool& wait)
{
    doShellExecute(OpenerProgram(), target, firstFlag, wait);
}

void System::executeShellCommand(const std::wstring& arguments, const bool& firstFlag, const bool& wait)
{
    doShellExecute(OpenerProgram(), arguments, firstFlag, wait);
}

void System::executeShellCommand(const std::wstring& program, const std::wstring& arguments,
                                 const bool& firstFlag, const bool& wait)
{
    doShellExecute(program, arguments, firstFlag, wait);
}

void System::doShellExecute(const std::wstring& program, const std::wstring& arguments, const bool& firstFlag,
                            const bool& wait)
{
    // The worker thread takes ownership of the record once it has been created; if creation fails,
    // the record is freed here and the request is dropped.
    SysShellInfo* info = new SysShellInfo{program, arguments};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &System::threadShellExecute, info) != 0)
    {
        delete info;
        return;
    }
    if (wait)
    {
        // The worker ends only after it has collected the child, so joining it waits for the
        // started program to finish.
        pthread_join(thread, nullptr);
    }
    else
    {
        pthread_detach(thread);
    }
}

void* System::threadShellExecute(void* info)
{
    if (info)
    {
        std::unique_ptr<SysShellInfo> record(static_cast<SysShellInfo*>(info));
        forkProcess(*record);
    }
    return nullptr;
}

void System::forkProcess(const SysShellInfo& info)
{
    // A NUL inside a text would silently start another program or open another file.
    std::string program;
    std::string arguments;
    // Both texts are converted before anything is started; if either is refused, no process is
    // created.
    if (!Utilities::systemPath(info.program, program) || !Utilities::systemPath(info.arguments, arguments))
    {
        return;
    }

    // Everything the child needs is built before the fork: after it only async-signal-safe
    // calls are allowed.
    std::vector<std::string> list;
    list.push_back(program);
    parseArguments(arguments, list);
    std::vector<char*> argv;
    argv.reserve(list.size() + 1);
    for (std::string& argument : list)
    {
        // Pointers are taken only after the list is complete, because a growing vector may move
        // its strings. Even an empty string yields a pointer to its terminating NUL.
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
    {
        return;
    }
    if (child == 0)
    {
        ::setsid();
        // Never start a program with privileges the user does not have.
        if (::getegid() != ::getgid() && ::setgid(::getgid()) != 0)
        {
            ::_exit(255);
        }
        // The group is given up before the user, because a process that has dropped its user
        // identity may no longer be allowed to change its group.
        if (::geteuid() != ::getuid() && ::setuid(::getuid()) != 0)
        {
            ::_exit(255);
        }
        ::execv(argv[0], argv.data());
        ::_exit(255);
    }
    // Collecting the child keeps it from remaining as a zombie, also when the caller does not
    // wait. A signal can interrupt the call, so EINTR repeats it. The exit status is not passed
    // on.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Splits at unquoted blanks and tabs and appends to the list, keeping what it already holds.
// Backslashes are only counted at first, since their meaning depends on whether a quote follows.
void System::parseArguments(const std::string& text, std::vector<std::string>& arguments)
{
    std::string current;
    bool quoted = false;
    int pending = 0;
    for (char c : text)
    {
        if (c == '\\')
        {
            ++pending;
        }
        else if (c == '"')
        {
            if (pending > 0)
            {
                // Before a quote, each pair of backslashes gives one. Two pending give one
                // backslash and the quote toggles quoting; three give one backslash and a literal
                // quote.
                current.append(static_cast<std::string::size_type>(pending / 2), '\\');
                if (pending % 2 == 1)
                {
                    current.push_back('"');
                }
                else
                {
                    quoted = !quoted;
                }
                pending = 0;
            }
            else
            {
                quoted = !quoted;
            }
        }
        else if (c == ' ' || c == '\t')
        {
            AppendPending(current, pending);
            if (quoted)
            {
                current.push_back(c);
            }
            else
            {
                // Every unquoted separator ends an argument, even an empty one: two blanks between
                // a and b give "a", "", "b".
                arguments.push_back(current);
                current.clear();
            }
        }
        else
        {
            AppendPending(current, pending);
            current.push_back(c);
        }
    }
    AppendPending(current, pending);
    // A trailing separator has already stored its argument, so "a b " ends with "b" and gains no
    // empty one.
    if (!current.empty())
    {
        arguments.push_back(current);
    }
}

} // namespace zanderlin
