/*
 * Keeps a callback's name and parameters behind one mutex, which each accessor holds for its
 * single read or write. Two calls in a row are not one step: a parameter reported by HasParameter
 * may be gone when GetParameter asks for it.
 */
#include "vyxcore/container/AbstractContainerCallback.h"

#include <QMutexLocker>

namespace VyxCore
{

AbstractContainerCallback::AbstractContainerCallback(const QString& rName) : mName(rName) {}

AbstractContainerCallback::~AbstractContainerCallback() = default;

void AbstractContainerCallback::SetName(const QString& rName)
{
    QMutexLocker locker(&mMutex);
    mName = rName;
}

QString AbstractContainerCallback::GetName() const
{
    QMutexLocker locker(&mMutex);
    return mName;
}

void AbstractContainerCallback::SetParameter(const QString& rName, const QVariant& rValue)
{
    QMutexLocker locker(&mMutex);
    // A second value under the same name replaces the first.
    mParameters.insert(rName, rValue);
}

bool AbstractContainerCallback::HasParameter(const QString& rName) const
{
    QMutexLocker locker(&mMutex);
    return mParameters.contains(rName);
}

QVariant AbstractContainerCallback::GetParameter(const QString& rName) const
{
    QMutexLocker locker(&mMutex);
    return mParameters.value(rName);
}

void AbstractContainerCallback::ClearParameters()
{
    QMutexLocker locker(&mMutex);
    mParameters.clear();
}

} // namespace VyxCore
