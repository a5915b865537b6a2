/*
 * Checks in which thread hosted objects run and die, which objects are refused and what a move
 * logs. Hosted reports its deleting thread through an atomic that belongs to the test, so that
 * atomic must outlive the wrapper.
 */
#include <atomic>

#include <QThread>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/runtime/QThreadWrapper.h"

namespace
{
// Notes the thread that deletes it.
class Hosted : public QObject
{
    Q_OBJECT

public:
    explicit Hosted(std::atomic<QThread*>* deletedIn) : mDeletedIn(deletedIn) {}
    // Runs in the worker while the test thread reads the value, hence the atomic.
    ~Hosted() override { mDeletedIn->store(QThread::currentThread()); }

public slots:
    // A slot, so that invokeMethod can find it by name; this also needs the moc file included at
    // the end.
    QThread* RunningThread() { return QThread::currentThread(); }

private:
    std::atomic<QThread*>* mDeletedIn;
};
} // namespace

TEST(QThreadWrapper, HostedObjectRunsAndIsDeletedOnTheWorkerThreadWhenTheWrapperEnds)
{
    // Declared outside the inner block, to be read after the wrapper is gone.
    std::atomic<QThread*> deletedIn(nullptr);
    QThread* worker = nullptr;
    {
        VyxCore::QThreadWrapper wrapper(nullptr);
        Hosted* hosted = new Hosted(&deletedIn);
        ASSERT_TRUE(wrapper.AddObject(hosted));

        QThread* ranIn = nullptr;
        // Blocks until the worker's event loop has run the slot, so ranIn is set on return. If the
        // object still lived in the calling thread, this would deadlock.
        ASSERT_TRUE(QMetaObject::invokeMethod(hosted, "RunningThread", Qt::BlockingQueuedConnection,
                                              Q_RETURN_ARG(QThread*, ranIn)));
        worker = ranIn;
        EXPECT_NE(QThread::currentThread(), worker);
        EXPECT_EQ(nullptr, deletedIn.load()) << "deleted before the wrapper ended";
    }
    // The wrapper's destructor has waited for the thread, so the deletion is complete. Only the
    // addresses are compared, as the thread object no longer exists.
    EXPECT_EQ(worker, deletedIn.load());
}

TEST(QThreadWrapper, RefusesNullAndParentedObjectsWithoutLogging)
{
    VyxTest::LogCapture capture;
    VyxCore::QThreadWrapper wrapper(nullptr);
    QObject parent;
    // Still owned by parent after the refusal, which deletes it.
    QObject* child = new QObject(&parent);

    EXPECT_FALSE(wrapper.AddObject(nullptr));
    EXPECT_FALSE(wrapper.AddObject(child));
    EXPECT_EQ(QThread::currentThread(), child->thread());
    EXPECT_TRUE(capture.Records().empty()) << capture.Dump();
}

TEST(QThreadWrapper, TracesTheMoveWithThreadAddresses)
{
    VyxTest::LogCapture capture;
    // Declared before the wrapper and thus destroyed after it; the hosted object's destructor
    // still writes here.
    std::atomic<QThread*> deletedIn(nullptr);
    VyxCore::QThreadWrapper wrapper(nullptr);
    Hosted* hosted = new Hosted(&deletedIn);
    ASSERT_TRUE(wrapper.AddObject(hosted));

    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(1u, records.size()) << capture.Dump();
    EXPECT_EQ(5, records[0].level);
    EXPECT_EQ(0, records[0].subLevel);
    EXPECT_EQ("QThreadWrapper", records[0].component);
    EXPECT_EQ("AddObject", records[0].function);

    const QString expected = QString::asprintf(
        "Moved thread affinity of QObject 0x%llx from 0x%llx to 0x%llx",
        static_cast<unsigned long long>(reinterpret_cast<quintptr>(hosted)),
        static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThread())),
        static_cast<unsigned long long>(reinterpret_cast<quintptr>(hosted->thread())));
    EXPECT_EQ(expected.toStdString(), records[0].message);
    EXPECT_NE(QThread::currentThread(), hosted->thread());
}

#include "qthreadwrapper_test.moc"
