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

namespace Detail
{
// Holds the object and its lock, taken for writing or reading, for the lifetime of this
// pointer. Built from an empty pointer it locks nothing and gives a null object.
template <typename Object, bool ForWriting> class TLockedPtr
{
public:
    TLockedPtr(const TLockedPtr&) = delete;
    TLockedPtr& operator=(const TLockedPtr&) = delete;

    Object* get() const { return mObject.get(); }
    Object* operator->() const { return mObject.get(); }
    Object& operator*() const { return *mObject; }
    explicit operator bool() const { return static_cast<bool>(mObject); }

protected:
    explicit TLockedPtr(const boost::shared_ptr<Object>& object) : mObject(object)
    {
        if (mObject)
        {
            if (ForWriting)
            {
                mObject->ReadWriteLock().lockForWrite();
            }
            else
            {
                mObject->ReadWriteLock().lockForRead();
            }
        }
    }
    ~TLockedPtr()
    {
        if (mObject)
        {
            mObject->ReadWriteLock().unlock();
        }
    }

private:
    const boost::shared_ptr<Object> mObject;
};
} // namespace Detail

// The object with its write lock held.
template <typename T> class TWriteLockedPtr : public Detail::TLockedPtr<T, true>
{
public:
    explicit TWriteLockedPtr(const TReadWriteObjectPtr<T>& object)
        : Detail::TLockedPtr<T, true>(object.mObject)
    {
    }
};

// The object with its read lock held; constant access only.
template <typename T> class TReadLockedPtr : public Detail::TLockedPtr<const T, false>
{
public:
    explicit TReadLockedPtr(const TReadWriteObjectPtr<T>& object)
        : Detail::TLockedPtr<const T, false>(object.mObject)
    {
    }
};

} // namespace VyxCore
