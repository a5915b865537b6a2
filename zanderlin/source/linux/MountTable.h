#pragma once

#include <string>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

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

// Points the layer at another table in the mountinfo format; an empty path restores
// /proc/self/mountinfo. Tests describe their own volumes this way.
SONDREL_EXPORT void SetMountTableFile(const std::string& path);

// Every mount of the table in its order, escapes resolved. False when the table cannot be read.
bool readMountTable(std::vector<MountEntry>& entries);

// The mount that holds an absolute path without links: the longest mount point that is a
// leading part of the path; a later mount on the same point hides an earlier one. False when
// the table cannot be read.
bool findMount(const std::string& canonicalPath, MountEntry& entry);

// The mount that holds an existing path, links resolved. False when the path cannot be
// resolved or the table holds no mount for it.
bool mountOfPath(const std::string& path, MountEntry& entry);

// The name under which the volume shows: the mount point's last component, or for the root
// mount the last component of its source.
std::string volumeName(const MountEntry& entry);

} // namespace detail
} // namespace zanderlin
