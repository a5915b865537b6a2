#include "vyxmaintenance/CommandStatusList.h"

namespace vyxmaintenance
{
namespace
{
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
    return mMap.find(commandId) != mMap.end();
}

bool CommandStatusList::Contains(const CommandStatusPtr& status) const
{
    if (!status)
    {
        return false;
    }
    const const_iterator it = mMap.find(status->GetCommandId());
    return it != mMap.end() && it->second == status;
}

CommandStatusPtr CommandStatusList::Find(const QString& commandId) const
{
    const const_iterator it = mMap.find(commandId);
    return it == mMap.end() ? CommandStatusPtr() : it->second;
}

bool CommandStatusList::Add(const CommandStatusPtr& status)
{
    if (!status)
    {
        return false;
    }
    return mMap.emplace(status->GetCommandId(), status).second;
}

bool CommandStatusList::Remove(const QString& commandId)
{
    return mMap.erase(commandId) > 0;
}

bool CommandStatusList::Remove(const CommandStatusPtr& status)
{
    if (!Contains(status))
    {
        return false;
    }
    mMap.erase(status->GetCommandId());
    return true;
}

bool CommandStatusList::Equals(const CommandStatusList& other) const
{
    if (mMap.size() != other.mMap.size())
    {
        return false;
    }
    for (const auto& entry : mMap)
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

int CommandStatusList::SetFailed(VyxCore::TWriteLockedPtr<CommandStatusList>& list, const QString& errorText,
                                 FilterCommandStatus* filter)
{
    if (!filter || !list)
    {
        return 0;
    }
    int accepted = 0;
    for (auto& entry : list->mMap)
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
