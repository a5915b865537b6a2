/*
 * Keeps server task statuses in insertion order in mEntries, with mById mapping each command id to
 * its position there, so lookups and removals need no scan. Add, Remove and Clear change both
 * containers together, and ids stay unique. None of these methods takes mLock itself; callers
 * reach the shared list through GetInstance and must hold its lock while they use a status.
 */
#include "vyxmaintenance/CommandStatusList.h"

namespace vyxmaintenance
{
namespace
{
// Compares values, not pointers, so a copy equals its source. A field added to CommandStatus needs
// a comparison here.
bool SameStatus(const CommandStatus& a, const CommandStatus& b)
{
    return a.GetCommandId() == b.GetCommandId() && a.GetClientIp() == b.GetClientIp() &&
           a.GetCommandState() == b.GetCommandState() && a.GetCommandType() == b.GetCommandType() &&
           a.GetPhaseCount() == b.GetPhaseCount() && a.GetFinishedPhases() == b.GetFinishedPhases() &&
           a.GetProgressPercent() == b.GetProgressPercent() &&
           a.GetProgressDetails() == b.GetProgressDetails() && a.GetErrorDetails() == b.GetErrorDetails();
}
} // namespace

CommandStatusList::CommandStatusList() : mLock(QReadWriteLock::Recursive) {}

bool CommandStatusList::Contains(const QString& commandId) const
{
    return mById.find(commandId) != mById.end();
}

// True only for the very object stored; another status with the same id does not count.
bool CommandStatusList::Contains(const CommandStatusPtr& status) const
{
    if (!status)
    {
        return false;
    }
    const auto it = mById.find(status->GetCommandId());
    return it != mById.end() && it->second->second == status;
}

CommandStatusPtr CommandStatusList::Find(const QString& commandId) const
{
    const auto it = mById.find(commandId);
    return it == mById.end() ? CommandStatusPtr() : it->second->second;
}

bool CommandStatusList::Add(const CommandStatusPtr& status)
{
    if (!status)
    {
        return false;
    }
    const QString& id = status->GetCommandId();
    if (mById.find(id) != mById.end())
    {
        return false;
    }
    mById.emplace(id, mEntries.emplace(mEntries.end(), id, status));
    return true;
}

bool CommandStatusList::Remove(const QString& commandId)
{
    const auto it = mById.find(commandId);
    if (it == mById.end())
    {
        return false;
    }
    // The entry goes first, because its position is known only through the index element erased
    // next.
    mEntries.erase(it->second);
    mById.erase(it);
    return true;
}

void CommandStatusList::Clear()
{
    mById.clear();
    mEntries.clear();
}

bool CommandStatusList::Remove(const CommandStatusPtr& status)
{
    if (!Contains(status))
    {
        return false;
    }
    return Remove(status->GetCommandId());
}

// Ids are unique, so equal sizes plus a match for each entry suffice; insertion order is ignored.
bool CommandStatusList::Equals(const CommandStatusList& other) const
{
    if (mById.size() != other.mById.size())
    {
        return false;
    }
    for (const Entry& entry : mEntries)
    {
        const CommandStatusPtr otherStatus = other.Find(entry.second->GetCommandId());
        if (!otherStatus || !SameStatus(*entry.second, *otherStatus))
        {
            return false;
        }
    }
    return true;
}

VyxCore::TReadWriteObjectPtr<CommandStatusList> CommandStatusList::GetInstance()
{
    // Never destroyed: threads that outlive main may still look tasks up.
    static const auto* const instance =
        new VyxCore::TReadWriteObjectPtr<CommandStatusList>(new CommandStatusList);
    return *instance;
}

// Returns how many statuses the filter accepted, not how many changed: one running and one
// finished match give 2, but only the running one becomes cs_failed and gets the error text.
int CommandStatusList::SetFailed(VyxCore::TWriteLockedPtr<CommandStatusList>& list, const QString& errorText,
                                 FilterCommandStatus* filter)
{
    if (!filter || !list)
    {
        return 0;
    }
    int accepted = 0;
    for (Entry& entry : list->mEntries)
    {
        if (!filter->Matches(entry.second))
        {
            continue;
        }
        ++accepted;
        CommandStatus& status = *entry.second;
        if (status.GetCommandState() == cs_pending || status.GetCommandState() == cs_running)
        {
            status.SetCommandState(cs_failed);
            status.SetErrorDetails(errorText);
        }
    }
    return accepted;
}

} // namespace vyxmaintenance
