#pragma once

#include <boost/shared_ptr.hpp>

#include <QReadWriteLock>

namespace VyxCore
{

template <typename T> class TWriteLockedPtr;
template <typename T> class TReadLockedPtr;

// Shared ownership of an object that carries its own read-write lock. The object type offers
// `QReadWriteLock& ReadWriteLock() const`; the locked pointers below take that lock, so the
// object is reached with its lock held or not at all (except through this pointer's owner).
template <typename T> class TReadWriteObjectPtr
{
public:
    TReadWriteObjectPtr() = default;
    explicit TReadWriteObjectPtr(T* object) : mObject(object) {}
    explicit TReadWriteObjectPtr(const boost::shared_ptr<T>& object) : mObject(object) {}

    bool IsNull() const { return !mObject; }
    explicit operator bool() const { return static_cast<bool>(mObject); }
    bool operator==(const TReadWriteObjectPtr& other) const { return mObject == other.mObject; }
    bool operator!=(const TReadWriteObjectPtr& other) const { return mObject != other.mObject; }

private:
    friend class TWriteLockedPtr<T>;
    friend class TReadLockedPtr<T>;

    boost::shared_ptr<T> mObject;
};

// Holds the object and its write lock for the lifetime of this pointer. Built from an empty
// pointer it locks nothing and gives a null object.
template <typename T> class TWriteLockedPtr
{
public:
    explicit TWriteLockedPtr(const TReadWriteObjectPtr<T>& object) : mObject(object.mObject)
    {
        if (mObject)
        {
            mObject->ReadWriteLock().lockForWrite();
        }
    }
    ~TWriteLockedPtr()
    {
        if (mObject)
        {
            mObject->ReadWriteLock().unlock();
        }
    }

    TWriteLockedPtr(const TWriteLockedPtr&) = delete;
    TWriteLockedPtr& operator=(const TWriteLockedPtr&) = delete;

    T* get() const { return mObject.get(); }
    T* operator->() const { return mObject.get(); }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return static_cast<bool>(mObject); }

private:
    const boost::shared_ptr<T> mObject;
};

// The same with the read lock taken; gives constant access.
template <typename T> class TReadLockedPtr
{
public:
    explicit TReadLockedPtr(const TReadWriteObjectPtr<T>& object) : mObject(object.mObject)
    {
        if (mObject)
        {
            mObject->ReadWriteLock().lockForRead();
        }
    }
    ~TReadLockedPtr()
    {
        if (mObject)
        {
            mObject->ReadWriteLock().unlock();
        }
    }

    TReadLockedPtr(const TReadLockedPtr&) = delete;
    TReadLockedPtr& operator=(const TReadLockedPtr&) = delete;

    const T* get() const { return mObject.get(); }
    const T* operator->() const { return mObject.get(); }
    const T& operator*() const { return *mObject; }
    explicit operator bool() const { return static_cast<bool>(mObject); }

private:
    const boost::shared_ptr<const T> mObject;
};

} // namespace VyxCore
