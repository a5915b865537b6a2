#pragma once

#include <string>

namespace zanderlin
{
namespace detail
{

struct MountEntry
{
    std::string mountPoint;
    std::string fileSystemType;
    std::string source;
};

// The mount that holds an absolute path without links (/proc/self/mountinfo: the longest
// mount point that is a leading part of the path; a later mount on the same point hides an
// earlier one). False when the table cannot be read.
bool findMount(const std::string& canonicalPath, MountEntry& entry);

// The name under which the volume shows: the mount point's last component, or for the root
// mount the last component of its source.
std::string volumeName(const MountEntry& entry);

} // namespace detail
} // namespace zanderlin
