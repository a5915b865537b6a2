#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

#include <QHash>
#include <QReadWriteLock>
#include <QString>

#include "vyxcore/base/ReadWriteObjectPtr.h"
#include "vyxmaintenance/CommandStatus.h"
#include "vyxmaintenance/FilterCommandStatus.h"

namespace vyxmaintenance
{

// Task statuses by task id, guarded by the list's own recursive read-write lock. No operation
// locks by itself: hold the list through a TWriteLockedPtr to change it and at least a
// TReadLockedPtr to read it, and copy a status before it leaves the lock.
//
// The entries are walked in the order they were added: a list filled from a server's answer
// keeps the answer's order, which the task page shows.
class CommandStatusList
{
public:
    struct hash_qstring
    {
        std::size_t operator()(const QString& text) const { return qHash(text); }
    };
    // The id and the status.
    typedef std::pair<QString, CommandStatusPtr> Entry;
    typedef std::list<Entry> Entries;
    typedef Entries::const_iterator const_iterator;

    CommandStatusList();
    CommandStatusList(const CommandStatusList&) = delete;
    CommandStatusList& operator=(const CommandStatusList&) = delete;

    bool Contains(const QString& commandId) const;
    // True only when the entry under the status's id is that very object.
    bool Contains(const CommandStatusPtr& status) const;
    CommandStatusPtr Find(const QString& commandId) const;
    // Stores the status under its own id; an existing entry with that id stays and wins.
    bool Add(const CommandStatusPtr& status);
    bool Remove(const QString& commandId);
    // Removes the entry under the status's id only when it holds that very object.
    bool Remove(const CommandStatusPtr& status);
    bool IsEmpty() const { return mEntries.empty(); }
    void Clear();

    // Begin and past-the-end of the entries, in the order they were added.
    const_iterator GetFirstEntry() const { return mEntries.begin(); }
    const_iterator GetLastEntry() const { return mEntries.end(); }

    // Same ids with field-by-field equal statuses.
    bool Equals(const CommandStatusList& other) const;

    // The process-wide list, created empty on first use; safe from any thread.
    static VyxCore::TReadWriteObjectPtr<CommandStatusList> GetInstance();

    // Marks every pending or running status that the filter accepts as failed with the error
    // text; returns the number of accepted statuses. A null filter changes nothing.
    static int SetFailed(VyxCore::TWriteLockedPtr<CommandStatusList>& list, const QString& errorText,
                         FilterCommandStatus* filter);

    // The lock that the locked pointers take.
    QReadWriteLock& ReadWriteLock() const { return mLock; }

private:
    mutable QReadWriteLock mLock;
    Entries mEntries;
    std::unordered_map<QString, Entries::iterator, hash_qstring> mById;
};

} // namespace vyxmaintenance
