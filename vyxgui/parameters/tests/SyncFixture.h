#pragma once

#include <memory>
#include <utility>

#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include "vyxcore/container/AbstractContainer.h"
#include "vyxgui/parameters/SynchronizableContainer.h"
#include "vyxgui/tests/QStringPrinter.h"

namespace VyxSyncTest
{

// A container that can refuse changes of one path, and counts the changes offered to it.
class Model : public VyxCore::AbstractContainer
{
public:
    bool OnAtomAboutToChange(const QString& rPath, const QList<QVariant>& rNewValues,
                             const QList<QVariant>& rOldValues) override
    {
        ++mOffered;
        return rPath != mVetoedPath;
    }

    QVariant Current(const QString& rPath) const { return GetState(rPath, VyxCore::CurrentState).first(); }

    QString mVetoedPath;
    int mOffered = 0;
};

// Records the hook's calls beside the signal.
class RecordingContainer : public VyxGui::SynchronizableContainer
{
public:
    using VyxGui::SynchronizableContainer::SynchronizableContainer;

    void OnAtomChanged(const QString& rKey, const QList<QVariant>& rValues) override
    {
        mHookCalls.append(qMakePair(rKey, rValues));
    }

    QList<QPair<QString, QList<QVariant>>> mHookCalls;
};

// A shown window to put bound widgets in, a real container as the model and a spy on
// Changed(QString). The model outlives the synchronising container.
class SyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWindow.resize(400, 300);
        mWindow.show();
        Recreate();
    }

    void Recreate()
    {
        mpSpy.reset();
        mpSync.reset(new RecordingContainer(mModel, nullptr));
        mpSpy.reset(new QSignalSpy(mpSync.get(),
                                   qOverload<const QString&>(&VyxGui::SynchronizableContainer::Changed)));
    }

    // A shown child of the window.
    template <typename Widget, typename... Args> Widget* Add(Args&&... args)
    {
        Widget* widget = new Widget(std::forward<Args>(args)..., &mWindow);
        widget->show();
        return widget;
    }

    // The keys emitted so far, then forgets them.
    QStringList Emitted()
    {
        QStringList keys;
        for (const QList<QVariant>& arguments : *mpSpy)
        {
            keys.append(arguments.at(0).toString());
        }
        mpSpy->clear();
        mpSync->mHookCalls.clear();
        return keys;
    }

    Model mModel;
    QWidget mWindow;
    std::unique_ptr<RecordingContainer> mpSync;
    std::unique_ptr<QSignalSpy> mpSpy;
};

} // namespace VyxSyncTest
