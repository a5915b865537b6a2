// The lock-guarded list of task statuses and the process-wide instance.
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "vyxmaintenance/CommandStatusList.h"

using namespace vyxmaintenance;
using VyxCore::TReadLockedPtr;
using VyxCore::TReadWriteObjectPtr;
using VyxCore::TWriteLockedPtr;

namespace
{
// Each call makes a new object, so two calls with one id give statuses that are equal in id but
// differ in identity.
CommandStatusPtr Status(const char* id, eCommandState state = cs_pending, eCommandType type = ct_fetchlog)
{
    return CommandStatusPtr(new CommandStatus(id, "", type, state));
}

// Accepts every status and notes its id, so that a test can tell which entries the filter was
// asked about.
class AcceptAll : public FilterCommandStatus
{
public:
    bool Matches(CommandStatusPtr status) override
    {
        seen.insert(status->GetCommandId());
        return true;
    }
    std::set<QString> seen;
};

class AcceptId : public FilterCommandStatus
{
public:
    explicit AcceptId(const char* id) : mId(id) {}
    bool Matches(CommandStatusPtr status) override { return status->GetCommandId() == mId; }

private:
    QString mId;
};
} // namespace

TEST(CommandStatusList, AddFindAndRemoveByIdentity)
{
    CommandStatusList list;
    EXPECT_TRUE(list.IsEmpty());
    // On an empty list both ends are equal, so a loop from first to last does not run its body.
    EXPECT_TRUE(list.GetFirstEntry() == list.GetLastEntry());

    const CommandStatusPtr first = Status("a");
    const CommandStatusPtr second = Status("a", cs_running);
    EXPECT_TRUE(list.Add(first));
    // An id that is taken refuses the newcomer and keeps the first object; a null pointer is
    // refused too.
    EXPECT_FALSE(list.Add(second));
    EXPECT_FALSE(list.Add(CommandStatusPtr()));
    EXPECT_EQ(first, list.Find("a"));
    EXPECT_FALSE(list.Find("b"));
    EXPECT_TRUE(list.Contains(QString("a")));
    EXPECT_TRUE(list.Contains(first));
    // With a pointer, the object counts and not its id: the second status has the id "a" as well
    // but is not in the list.
    EXPECT_FALSE(list.Contains(second));
    EXPECT_FALSE(list.Contains(CommandStatusPtr()));

    // Removing by pointer must not take out the other object that is listed under the same id.
    EXPECT_FALSE(list.Remove(second));
    EXPECT_FALSE(list.Remove(CommandStatusPtr()));
    EXPECT_TRUE(list.Contains(first));
    EXPECT_TRUE(list.Remove(first));
    EXPECT_TRUE(list.IsEmpty());

    list.Add(Status("x"));
    list.Add(Status("y"));
    EXPECT_FALSE(list.Remove(QString("z")));
    EXPECT_TRUE(list.Remove(QString("x")));
    std::set<QString> ids;
    for (auto it = list.GetFirstEntry(); it != list.GetLastEntry(); ++it)
    {
        EXPECT_EQ(it->first, it->second->GetCommandId());
        ids.insert(it->first);
    }
    EXPECT_EQ(std::set<QString>{"y"}, ids);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

// Walked in the order added, also after removals and an id added again: a list filled from a
// server's answer keeps the answer's order. Enough ids that a hash would scatter them.
TEST(CommandStatusList, EntriesAreWalkedInTheOrderTheyWereAdded)
{
    CommandStatusList list;
    QStringList added;
    for (int i = 0; i < 300; ++i)
    {
        // 7919 and 1000 share no factor, so the 300 ids are distinct and none is refused by Add.
        // They come in scattered order: i = 0, 1, 2 gives 0, 919, 838.
        added << QStringLiteral("{task-%1}").arg((i * 7919) % 1000);
        list.Add(Status(added.last().toUtf8().constData()));
    }
    QStringList kept;
    for (int i = 0; i < 300; ++i)
    {
        // Takes out every third id, 100 of the 300, so gaps arise all over the list.
        if (i % 3 == 0)
        {
            EXPECT_TRUE(list.Remove(added[i]));
        }
        else
        {
            kept << added[i];
        }
    }
    // An id that was removed and comes back belongs at the end, not at its former place.
    list.Add(Status(added[0].toUtf8().constData()));
    kept << added[0];
    QStringList walked;
    for (auto it = list.GetFirstEntry(); it != list.GetLastEntry(); ++it)
    {
        EXPECT_EQ(it->first, it->second->GetCommandId());
        walked << it->first;
    }
    EXPECT_EQ(kept.join(' ').toStdString(), walked.join(' ').toStdString());
}

TEST(CommandStatusList, SetFailedChangesOnlyPendingAndRunning)
{
    TReadWriteObjectPtr<CommandStatusList> shared(new CommandStatusList);
    // SetFailed is static and works through a write lock that the caller already holds.
    TWriteLockedPtr<CommandStatusList> list(shared);
    const CommandStatusPtr pending = Status("p", cs_pending);
    const CommandStatusPtr running = Status("r", cs_running);
    const CommandStatusPtr finished = Status("f", cs_finished);
    const CommandStatusPtr canceled = Status("c", cs_canceled);
    for (const CommandStatusPtr& status : {pending, running, finished, canceled})
    {
        list->Add(status);
    }

    // Without a filter no entry is chosen, so the count is 0 and the states stay.
    EXPECT_EQ(0, CommandStatusList::SetFailed(list, "lost", nullptr));
    EXPECT_EQ(cs_pending, pending->GetCommandState());

    AcceptAll all;
    // The result counts the entries the filter accepted, not those changed: all four are counted,
    // though the finished and the canceled one keep their state.
    EXPECT_EQ(4, CommandStatusList::SetFailed(list, "lost", &all));
    EXPECT_EQ((std::set<QString>{"p", "r", "f", "c"}), all.seen);
    EXPECT_EQ(cs_failed, pending->GetCommandState());
    EXPECT_EQ("lost", pending->GetErrorDetails());
    EXPECT_EQ(cs_failed, running->GetCommandState());
    EXPECT_EQ("lost", running->GetErrorDetails());
    EXPECT_EQ(cs_finished, finished->GetCommandState());
    EXPECT_TRUE(finished->GetErrorDetails().isEmpty());
    EXPECT_EQ(cs_canceled, canceled->GetCommandState());

    list->Add(Status("q", cs_running));
    AcceptId onlyQ("q");
    // The filter limits the change to the new entry; the one that failed before keeps its first
    // error text.
    EXPECT_EQ(1, CommandStatusList::SetFailed(list, "gone", &onlyQ));
    EXPECT_EQ("gone", list->Find("q")->GetErrorDetails());
    EXPECT_EQ("lost", running->GetErrorDetails());

    // A locked pointer without a list has to give 0 instead of being dereferenced.
    TWriteLockedPtr<CommandStatusList> none{TReadWriteObjectPtr<CommandStatusList>()};
    EXPECT_EQ(0, CommandStatusList::SetFailed(none, "x", &all));
}

TEST(CommandStatusList, EqualsComparesEveryField)
{
    CommandStatusList empty1;
    CommandStatusList empty2;
    EXPECT_TRUE(empty1.Equals(empty2));

    typedef void (*Change)(CommandStatus&);
    // Each function changes one thing about a status. The first changes nothing and is the
    // control, which is why equality is expected for i == 0 alone.
    const std::vector<Change> changes = {
        [](CommandStatus&) {},
        [](CommandStatus& s) { s.SetProgressDetails("other"); },
        [](CommandStatus& s) { s.SetErrorDetails("other"); },
        [](CommandStatus& s) { s.SetClientIp("1.2.3.4"); },
        [](CommandStatus& s) { s.SetCommandState(cs_finished); },
        [](CommandStatus& s) { s.SetProgressPercent(10); },
        [](CommandStatus& s) { s.AdvanceCommandPhase(); },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        CommandStatusList left;
        CommandStatusList right;
        // The left list gets a before b and the right one b before a, so the unchanged case also
        // shows that order does not matter to Equals. The two phases of ct_loggather let
        // AdvanceCommandPhase leave the state at running.
        left.Add(Status("a", cs_running, ct_loggather));
        left.Add(Status("b"));
        right.Add(Status("b"));
        const CommandStatusPtr changed = Status("a", cs_running, ct_loggather);
        changes[i](*changed);
        right.Add(changed);
        EXPECT_EQ(i == 0, left.Equals(right)) << "change " << i;
        EXPECT_EQ(i == 0, right.Equals(left)) << "change " << i;
    }

    CommandStatusList left;
    CommandStatusList right;
    left.Add(Status("a"));
    right.Add(Status("a", cs_pending, ct_loggather));
    EXPECT_FALSE(left.Equals(right)); // kind and phase count
    right.Clear();
    right.Add(Status("b"));
    EXPECT_FALSE(left.Equals(right));
    // The left list is now contained in the right one, which has b besides; that must not count as
    // equal.
    right.Add(Status("a"));
    EXPECT_FALSE(left.Equals(right));
}

TEST(CommandStatusList, InstanceIsSharedAcrossThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    const TReadWriteObjectPtr<CommandStatusList> mine = CommandStatusList::GetInstance();
    for (int i = 0; i < 8; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                const TReadWriteObjectPtr<CommandStatusList> instance = CommandStatusList::GetInstance();
                if (instance == mine)
                {
                    ++same;
                }
                // The write lock serializes the Add calls, and each thread brings an id of its
                // own, so none is refused.
                TWriteLockedPtr<CommandStatusList> list(instance);
                list->Add(Status(QByteArray::number(i).constData()));
            });
    }
    // The threads use locals of this test by reference, so they have to end before it does, and
    // before the entries are counted.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(8, same.load());
    {
        // The inner block gives the read lock back before the write lock for Clear is asked for.
        // The count of 8 needs an instance that was empty at the start.
        TReadLockedPtr<CommandStatusList> list(CommandStatusList::GetInstance());
        int count = 0;
        for (auto it = list->GetFirstEntry(); it != list->GetLastEntry(); ++it)
        {
            ++count;
        }
        EXPECT_EQ(8, count);
    }
    // The instance outlives this test, so its entries are taken out again. The temporary holds the
    // write lock until the end of the statement.
    TWriteLockedPtr<CommandStatusList>(CommandStatusList::GetInstance())->Clear();
}
