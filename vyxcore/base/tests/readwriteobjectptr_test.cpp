// The locked pointers hold an object's own read-write lock for their lifetime.
#include <future>

#include <gtest/gtest.h>

#include "vyxcore/base/ReadWriteObjectPtr.h"

namespace
{
// Meets what the locked pointers ask of an object: a constant ReadWriteLock() that returns a lock
// they can change.
struct Guarded
{
    int value = 0;
    // Recursive, because the first test takes the write lock twice on one thread; a non-recursive
    // lock would block there forever.
    mutable QReadWriteLock lock{QReadWriteLock::Recursive};
    QReadWriteLock& ReadWriteLock() const { return lock; }
};

// Whether another thread could take the object's lock now.
bool CanLockElsewhere(const Guarded& object, bool forWriting)
{
    // The attempt needs a thread of its own, since this lock lets the thread that holds it lock
    // again. The async policy forces that thread; a deferred call would run inside get() on the
    // caller. get() also waits, so the captured reference stays valid.
    return std::async(std::launch::async,
                      [&object, forWriting]
                      {
                          const bool locked =
                              forWriting ? object.lock.tryLockForWrite() : object.lock.tryLockForRead();
                          // Releases a lock gained by the attempt, on the thread that took it, so
                          // that the probe leaves the object as it was.
                          if (locked)
                          {
                              object.lock.unlock();
                          }
                          return locked;
                      })
        .get();
}

bool CanReadElsewhere(const Guarded& object)
{
    return CanLockElsewhere(object, false);
}

bool CanWriteElsewhere(const Guarded& object)
{
    return CanLockElsewhere(object, true);
}
} // namespace

TEST(ReadWriteObjectPtr, LockedPointersHoldTheLockForTheirLifetime)
{
    // Owned by the shared pointer below; the raw pointer is used only to probe the lock.
    Guarded* raw = new Guarded;
    const VyxCore::TReadWriteObjectPtr<Guarded> shared(raw);
    {
        VyxCore::TWriteLockedPtr<Guarded> writer(shared);
        writer->value = 5;
        EXPECT_FALSE(CanReadElsewhere(*raw));
        // recursive: the writer's thread may write again
        VyxCore::TWriteLockedPtr<Guarded> again(shared);
        EXPECT_EQ(5, again->value);
    }
    // Both writers have released their level of the recursive lock by now.
    EXPECT_TRUE(CanWriteElsewhere(*raw));
    {
        VyxCore::TReadLockedPtr<Guarded> reader(shared);
        VyxCore::TReadLockedPtr<Guarded> second(shared);
        EXPECT_EQ(5, (*reader).value);
        // Readers share the lock, while a writer is refused as long as one of them lives.
        EXPECT_TRUE(CanReadElsewhere(*raw));
        EXPECT_FALSE(CanWriteElsewhere(*raw));
    }
    EXPECT_TRUE(CanWriteElsewhere(*raw));
}

TEST(ReadWriteObjectPtr, LockedPointerKeepsTheObjectAlive)
{
    VyxCore::TReadWriteObjectPtr<Guarded> shared(new Guarded);
    VyxCore::TWriteLockedPtr<Guarded> writer(shared);
    // Drops the other owner; the writer's own shared pointer keeps the object, and its lock, alive
    // until it has unlocked.
    shared = VyxCore::TReadWriteObjectPtr<Guarded>();
    writer->value = 7; // still owned by the locked pointer
    EXPECT_EQ(7, writer->value);
}

TEST(ReadWriteObjectPtr, EmptyPointerLocksNothing)
{
    const VyxCore::TReadWriteObjectPtr<Guarded> empty;
    EXPECT_TRUE(empty.IsNull());
    // Both modes skip locking and unlocking when there is no object.
    VyxCore::TWriteLockedPtr<Guarded> writer(empty);
    VyxCore::TReadLockedPtr<Guarded> reader(empty);
    EXPECT_EQ(nullptr, writer.get());
    EXPECT_EQ(nullptr, reader.get());
    EXPECT_FALSE(writer);
}
