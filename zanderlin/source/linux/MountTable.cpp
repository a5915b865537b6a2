/*
 * Parses a mount table in the mountinfo format and picks from it the mount that holds a path. A
 * lookup by path first resolves links, then reads the table file afresh and compares each entry
 * with the canonical path, so nothing is cached between calls. The state shared by callers is the
 * name of the table file, which is read and written under one mutex.
 */
#include "zanderlin/source/linux/MountTable.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace zanderlin
{
namespace detail
{
namespace
{

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// mountinfo writes blanks, tabs, newlines and backslashes as a backslash and three octal digits.
std::string unescape(const std::string& field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3]))
        {
            // For example, \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            i += 3;
        }
        else
        {
            text.push_back(field[i]);
        }
    }
    return text;
}

// The match must end at a component boundary: "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not
// "/mnt/ab". The root is handled apart because its own slash is already the boundary.
bool holds(const std::string& mountPoint, const std::string& path)
{
    if (mountPoint == "/")
    {
        return true;
    }
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string lastComponent(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    const std::string::size_type last = path.rfind('/');
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::mutex& tableFileLock()
{
    static std::mutex lock;
    return lock;
}

std::string& tableFileSetting()
{
    static std::string path;
    return path;
}

// Returns a copy, so the lock is released before the file is opened and read.
std::string tableFile()
{
    std::lock_guard<std::mutex> guard(tableFileLock());
    return tableFileSetting().empty() ? std::string("/proc/self/mountinfo") : tableFileSetting();
}

} // namespace

void SetMountTableFile(const std::string& path)
{
    std::lock_guard<std::mutex> guard(tableFileLock());
    tableFileSetting() = path;
}

bool readMountTable(std::vector<MountEntry>& entries)
{
    std::ifstream table(tableFile());
    if (!table)
    {
        return false;
    }
    std::string line;
    while (std::getline(table, line))
    {
        // id parent major:minor root mount-point options [optional fields] - type source options
        std::istringstream fields(line);
        std::vector<std::string> words;
        std::string word;
        while (fields >> word)
        {
            words.push_back(word);
        }
        // Words 0 to 5 are the fixed fields, so the "-" is searched from word 6, past any optional
        // fields.
        std::size_t separator = 6;
        while (separator < words.size() && words[separator] != "-")
        {
            ++separator;
        }
        // A line without the separator leaves the index at the word count and is skipped here too.
        if (words.size() < 5 || separator + 2 >= words.size())
        {
            continue;
        }
        entries.push_back(
            MountEntry{unescape(words[4]), unescape(words[separator + 1]), unescape(words[separator + 2])});
    }
    return true;
}

bool findMount(const std::string& canonicalPath, MountEntry& entry)
{
    std::vector<MountEntry> entries;
    if (!readMountTable(entries))
    {
        return false;
    }
    bool found = false;
    for (const MountEntry& candidate : entries)
    {
        // The first match is taken whatever the caller left in the entry. After that ">=" lets a
        // later mount on the same point replace the earlier one.
        if (holds(candidate.mountPoint, canonicalPath) &&
            (!found || candidate.mountPoint.size() >= entry.mountPoint.size()))
        {
            entry = candidate;
            found = true;
        }
    }
    return found;
}

bool mountOfPath(const std::string& path, MountEntry& entry)
{
    // With a null buffer realpath allocates the result itself, so it has to be released with free.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved && findMount(resolved.get(), entry);
}

std::string volumeName(const MountEntry& entry)
{
    return lastComponent(entry.mountPoint == "/" ? entry.source : entry.mountPoint);
}

} // namespace detail
} // namespace zanderlin
