// Prints, in one run, the container's rates beside a QVariantMap and a std::map keyed by the same
// path texts: atoms made, repeated reads, single-value writes with 0, 1 and 10 "PostSet"
// callbacks, and heap bytes per atom; then atoms made and written for 100,000 atoms flat under one
// node and in groups of 100, which shows how the rates hold as the tree grows. Last, two hostile
// shapes in milliseconds: walks over 4,000 matches whose callback makes every atom it is told
// about anew, and reads of a 1,000-level chain ending in 65,536 namesakes. Then the removal of
// one item of a list of 1,000,000, and the heap left after each of repeated reads of long answers.
#include "vyxcore/container/AbstractContainer.h"
#include "vyxcore/container/AbstractContainerCallback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>

#include <malloc.h>

#include <cstdio>
#include <map>

namespace
{

// 100 groups of 100 give the 10,000 paths that main measures with.
const int kGroups = 100;
const int kPerGroup = 100;

// Does next to nothing per call, so the rows with callbacks show the cost of dispatch rather than
// the observer's own work.
class CountingCallback : public VyxCore::AbstractContainerCallback
{
public:
    explicit CountingCallback(const QString& rName) : AbstractContainerCallback(rName) {}
    void OnAtomChanged(VyxCore::ModelInterface&, const QString&, const QList<QVariant>&,
                       const QList<QVariant>& rNew) override
    {
        mCount += rNew.size();
    }
    long long mCount = 0;
};

// Builds "g0/p0" to "g99/p99", group by group, each path once.
QStringList Paths()
{
    QStringList paths;
    for (int g = 0; g < kGroups; ++g)
    {
        for (int p = 0; p < kPerGroup; ++p)
        {
            paths << QStringLiteral("g%1/p%2").arg(QString::number(g), QString::number(p));
        }
    }
    return paths;
}

// Bytes in ordinary malloc blocks that are in use. Large blocks mapped on their own are not in
// this figure; HeapMebibytes adds them.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// 10,000 operations in 5,000,000 ns give 2,000,000 per second. The product is formed in double, so
// it cannot overflow an integer, and a zero duration yields 0 rather than a division by zero.
double PerSecond(long long count, qint64 nanoseconds)
{
    return nanoseconds > 0 ? count * 1e9 / double(nanoseconds) : 0.0;
}

// The last two columns are the container's rate over each map's: 500,000 against 2,000,000 prints
// 0.2500, and above 1 the container is faster. A map rate of 0 prints 0. The column widths match
// the header line in main.
void Row(const char* pWhat, double container, double variantMap, double stdMap)
{
    std::printf("%-34s %14.0f %14.0f %14.0f   %8.4f %8.4f\n", pWhat, container, variantMap, stdMap,
                variantMap > 0 ? container / variantMap : 0.0, stdMap > 0 ? container / stdMap : 0.0);
}

// Atoms made and written at these paths, beside the two maps; the container's build time is
// printed as well.
void LargeRows(const char* pLayout, const QStringList& rPaths)
{
    // Started before the container exists, so its construction counts as making; the maps are
    // treated alike.
    QElapsedTimer timer;
    timer.start();
    VyxCore::AbstractContainer container;
    for (int i = 0; i < rPaths.size(); ++i)
    {
        // The limit of 1,000,000 must stay above every value written later. With 100,000 paths the
        // untimed pass ends at 100,000, each timed pass adds 300,000 over its three loops, and the
        // container's last write is 800,000.
        container.InitAtom(rPaths.at(i), i, 0, 1000000);
    }
    const qint64 makeContainer = timer.nsecsElapsed();
    timer.restart();
    QVariantMap variantMap;
    for (int i = 0; i < rPaths.size(); ++i)
    {
        variantMap.insert(rPaths.at(i), i);
    }
    const qint64 makeVariantMap = timer.nsecsElapsed();
    timer.restart();
    std::map<QString, QVariant> stdMap;
    for (int i = 0; i < rPaths.size(); ++i)
    {
        stdMap[rPaths.at(i)] = i;
    }
    const qint64 makeStdMap = timer.nsecsElapsed();
    const QByteArray made = QStringLiteral("atoms made, %1").arg(QString::fromLatin1(pLayout)).toLatin1();
    Row(made.constData(), PerSecond(rPaths.size(), makeContainer), PerSecond(rPaths.size(), makeVariantMap),
        PerSecond(rPaths.size(), makeStdMap));

    // one untimed pass fills the match cache, then the best of three
    int value = 0;
    for (const QString& path : rPaths)
    {
        // The counter never repeats, so each write brings a new value: atom i starts at i and gets
        // i + 1 here.
        container.SetState(path, VyxCore::CurrentState, ++value, -1);
    }
    qint64 bestContainer = 0;
    qint64 bestVariantMap = 0;
    qint64 bestStdMap = 0;
    for (int pass = 0; pass < 3; ++pass)
    {
        // Container and maps take turns within each pass, so a lasting change in machine load
        // falls on all three.
        timer.restart();
        for (const QString& path : rPaths)
        {
            container.SetState(path, VyxCore::CurrentState, ++value, -1);
        }
        const qint64 writeContainer = timer.nsecsElapsed();
        timer.restart();
        for (const QString& path : rPaths)
        {
            variantMap.insert(path, ++value);
        }
        const qint64 writeVariantMap = timer.nsecsElapsed();
        timer.restart();
        for (const QString& path : rPaths)
        {
            stdMap[path] = ++value;
        }
        const qint64 writeStdMap = timer.nsecsElapsed();
        // The first pass sets the minimum; comparing with the initial 0 would keep 0 for good.
        bestContainer = pass == 0 ? writeContainer : qMin(bestContainer, writeContainer);
        bestVariantMap = pass == 0 ? writeVariantMap : qMin(bestVariantMap, writeVariantMap);
        bestStdMap = pass == 0 ? writeStdMap : qMin(bestStdMap, writeStdMap);
    }
    const QByteArray written =
        QStringLiteral("SetState writes, %1").arg(QString::fromLatin1(pLayout)).toLatin1();
    Row(written.constData(), PerSecond(rPaths.size(), bestContainer),
        PerSecond(rPaths.size(), bestVariantMap), PerSecond(rPaths.size(), bestStdMap));
    std::printf("  container built in %.3f s\n", makeContainer / 1e9);
}

// Makes every atom it is told about anew from a copy of it, as a dialog rebuilding its bound atoms
// does; or, unarmed, only counts.
class RebuildingCallback : public VyxCore::AbstractContainerCallback
{
public:
    explicit RebuildingCallback(bool rebuild)
        : AbstractContainerCallback(QStringLiteral("PostSet")), mRebuild(rebuild)
    {
    }
    void OnAtomChanged(VyxCore::ModelInterface& rModel, const QString& rPath, const QList<QVariant>&,
                       const QList<QVariant>&) override
    {
        ++mCount;
        if (!mRebuild)
        {
            return;
        }
        // The standalone copy is taken before SetAtom puts a new atom at the path, so the new one
        // is filled from it and not from the atom being replaced.
        const VyxCore::AbstractContainerStandaloneAtom copy = rModel.GetAtom(rPath);
        auto* atom = new VyxCore::AbstractContainerAtom(&rModel);
        atom->SyncInformationFrom(copy);
        // On true the model owns the atom and it must not be deleted here; on false it still
        // belongs to this method.
        if (!rModel.SetAtom(rPath, atom))
        {
            delete atom;
        }
    }
    bool mRebuild;
    long long mCount = 0;
};

// Goes through nanoseconds to keep fractions: 1,500,000 ns read as 1.5, where elapsed() would give
// whole milliseconds.
double Milliseconds(const QElapsedTimer& rTimer)
{
    return rTimer.nsecsElapsed() / 1e6;
}

// Runs the same three calls on a fresh container twice, first with the callback only counting,
// then with it rebuilding; the difference between the rows is the price of atoms being replaced
// during a walk.
void RebuildingRows()
{
    const int matches = 4000;
    std::printf("\nwalks over %d matches of list/*, milliseconds\n", matches);
    std::printf("%-34s %14s %14s %14s\n", "callback", "SetState", "SetAtomParam.", "PerformAction");
    for (const bool rebuild : {false, true})
    {
        VyxCore::AbstractContainer container;
        for (int i = 0; i < matches; ++i)
        {
            container.InitAtom(QStringLiteral("list/x[%1]").arg(i), i, 0, 1000000);
        }
        auto* callback = new RebuildingCallback(rebuild);
        container.SetCallback(callback);
        QElapsedTimer timer;
        timer.start();
        // The atoms start at 0 to 3999, so 999999 is new to each of them and still lies within
        // their maximum of 1000000.
        container.SetState(QStringLiteral("list/*"), VyxCore::CurrentState, 999999, -1);
        const double set = Milliseconds(timer);
        timer.restart();
        container.SetAtomParameter(VyxCore::ParameterMax, QStringLiteral("list/*"), 500000);
        const double parameter = Milliseconds(timer);
        timer.restart();
        container.PerformAtomsAction(VyxCore::ActionReset, QStringLiteral("list/*"));
        const double action = Milliseconds(timer);
        std::printf("%-34s %14.1f %14.1f %14.1f   (%lld calls)\n",
                    rebuild ? "makes every atom anew" : "changes nothing", set, parameter, action,
                    callback->mCount);
        // The callback was given no "model" parameter, so ClearCallbacks only unregisters it and
        // the delete is left to this method. It comes second, so the container never holds a
        // pointer to a deleted object.
        container.ClearCallbacks();
        delete callback;
    }
}

// Times first and repeated access to one very deep path. The steps build on each other: the tree
// is made once, and the first GetState does the matching that the second one is compared with.
void DeepChainRows()
{
    const int levels = 1000;
    QString chain;
    // Starts at 1 since x is the last level: 999 times "d/" plus x make 1000.
    for (int i = 1; i < levels; ++i)
    {
        chain += QStringLiteral("d/");
    }
    std::printf("\n%d-level chain ending in x[0..65535], milliseconds\n", levels);
    QElapsedTimer timer;
    timer.start();
    VyxCore::AbstractContainer container;
    // One write to the highest index makes the whole list, x[0] to x[65535], along with the 999
    // levels above it.
    container.SetState(chain + QStringLiteral("x[65535]"), VyxCore::CurrentState, 5, -1);
    std::printf("%-44s %10.1f\n", "made from one text", Milliseconds(timer));
    long long sink = 0;
    // Without an index the path stands for all 65,536 namesakes; with [65535] only for the last.
    const QString all = chain + QStringLiteral("x");
    const QString last = all + QStringLiteral("[65535]");
    timer.restart();
    sink += container.GetState(all, VyxCore::CurrentState).size();
    std::printf("%-44s %10.1f\n", "GetState of .../x, first time", Milliseconds(timer));
    timer.restart();
    sink += container.GetState(all, VyxCore::CurrentState).size();
    std::printf("%-44s %10.1f\n", "GetState of .../x, again", Milliseconds(timer));
    timer.restart();
    sink += container.GetState(last, VyxCore::CurrentState).first().toInt();
    std::printf("%-44s %10.1f\n", "GetState of .../x[65535]", Milliseconds(timer));
    timer.restart();
    sink += container.GetNumberOfAtoms(all);
    std::printf("%-44s %10.1f\n", "GetNumberOfAtoms of .../x (65,536 copies)", Milliseconds(timer));
    timer.restart();
    sink += container.SetState(all, VyxCore::CurrentState, 6, -1) ? 1 : 0;
    std::printf("%-44s %10.1f\n", "SetState of .../x", Milliseconds(timer));
    std::printf("  (%lld)\n", sink);
}

// The heap in use, large blocks (which malloc maps on their own) included.
double HeapMebibytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

void RemovalRows()
{
    const int count = 1000000;
    std::printf("\nremoving one item of a list of %d, milliseconds a call (mean of 20)\n", count);
    VyxCore::AbstractContainer container;
    // Grows the list by at most 65,536 items a write. The writes go to 65535, 131071 and so on;
    // the 16th would reach 1048575 and is cut to 999999, which ends the loop.
    for (int end = 65535;; end += 65536)
    {
        const int last = end < count ? end : count - 1;
        container.SetState(QStringLiteral("list/x[%1]").arg(last), VyxCore::CurrentState, last, -1);
        if (last == count - 1)
        {
            break;
        }
    }
    const int calls = 20;
    for (const char* pWhere : {"first", "middle", "last"})
    {
        qint64 total = 0;
        for (int call = 0; call < calls; ++call)
        {
            const int size = count - call;
            // Each removal shortens the list by one, so the positions are worked out from the
            // remaining size. For the middle that is 500000 in the first call and 499990 in the
            // 20th, for the last 999999 and 999980. The first letter of the literal picks the
            // case.
            const int index = pWhere[0] == 'f' ? 0 : (pWhere[0] == 'm' ? size / 2 : size - 1);
            const QString path = QStringLiteral("list/x[%1]").arg(index);
            QElapsedTimer timer;
            timer.start();
            container.RemoveAtoms(path);
            total += timer.nsecsElapsed();
        }
        const QByteArray what = QByteArray("RemoveAtoms of list/x[...], the ") + pWhere;
        // Turns the summed nanoseconds into milliseconds and then into the mean: 40,000,000 over
        // 20 calls print as 2.00.
        std::printf("%-44s %10.2f\n", what.constData(), total / 1e6 / calls);
        // the list is made whole again for the next row
        container.SetState(QStringLiteral("list/x[%1]").arg(count - 1), VyxCore::CurrentState, 0, -1);
    }
}

void LongAnswerRows()
{
    const int chains = 8;
    const int reads = 16;
    std::printf("\n%d chains of 69 levels ending in x[0..65535]: GetAllMatchingNames of one chain's x\n"
                "at a time, the answer dropped at once; heap in use after each read, MiB\n",
                chains);
    VyxCore::AbstractContainer container;
    // One level c0 to c7, 67 levels d and the final x make 69. The differing first level keeps the
    // eight chains apart in the tree.
    auto chainOf = [](int k) { return QStringLiteral("c%1/").arg(k) + QStringLiteral("d/").repeated(67); };
    for (int k = 0; k < chains; ++k)
    {
        container.SetState(chainOf(k) + QStringLiteral("x[65535]"), VyxCore::CurrentState, 1, -1);
    }
    std::printf("%-44s %10.1f\n", "tree made", HeapMebibytes());
    // Sixteen reads over eight chains: reads 1 to 8 ask each chain for the first time, 9 to 16
    // repeat them in the same order.
    for (int read = 0; read < reads; ++read)
    {
        QElapsedTimer timer;
        timer.start();
        // The list is a temporary that dies at the end of this statement, so the heap figure below
        // shows what stays behind, not the answer itself. The time includes building the path and
        // dropping the list.
        const qsizetype names = container.GetAllMatchingNames(chainOf(read % chains) + QStringLiteral("x")).size();
        const QByteArray what = QStringLiteral("read %1: %2 names in %3 ms")
                                    .arg(read + 1)
                                    .arg(names)
                                    .arg(Milliseconds(timer), 0, 'f', 0)
                                    .toLatin1();
        std::printf("%-44s %10.1f\n", what.constData(), HeapMebibytes());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList paths = Paths();
    const int rounds = 20;

    std::printf("%d atoms in %d groups of %d\n\n", int(paths.size()), kGroups, kPerGroup);
    std::printf("%-34s %14s %14s %14s   %8s %8s\n", "per second", "container", "QVariantMap", "std::map",
                "/QVMap", "/std::map");

    // making
    const size_t heapBefore = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    auto* container = new VyxCore::AbstractContainer;
    for (int i = 0; i < paths.size(); ++i)
    {
        container->InitAtom(paths.at(i), i, 0, 1000000);
    }
    const qint64 makeContainer = timer.nsecsElapsed();

    // one read of every path fills the match cache
    long long sink = 0;
    for (const QString& path : paths)
    {
        sink += container->GetState(path, VyxCore::CurrentState).size();
    }
    // Taken before the two maps exist, so the difference covers the container, its atoms and what
    // the reads left in it.
    const double bytesPerAtom = double(HeapInUse() - heapBefore) / paths.size();

    timer.restart();
    QVariantMap variantMap;
    for (int i = 0; i < paths.size(); ++i)
    {
        variantMap.insert(paths.at(i), i);
    }
    const qint64 makeVariantMap = timer.nsecsElapsed();
    timer.restart();
    std::map<QString, QVariant> stdMap;
    for (int i = 0; i < paths.size(); ++i)
    {
        stdMap[paths.at(i)] = i;
    }
    const qint64 makeStdMap = timer.nsecsElapsed();
    Row("atoms made", PerSecond(paths.size(), makeContainer), PerSecond(paths.size(), makeVariantMap),
        PerSecond(paths.size(), makeStdMap));

    // reads with the cache warm, interleaved like the writes below
    qint64 readContainer = 0;
    qint64 readVariantMap = 0;
    qint64 readStdMap = 0;
    for (int r = 0; r < rounds; ++r)
    {
        timer.restart();
        for (const QString& path : paths)
        {
            sink += container->GetState(path, VyxCore::CurrentState).first().toInt();
        }
        readContainer += timer.nsecsElapsed();
        timer.restart();
        for (const QString& path : paths)
        {
            sink += variantMap.value(path).toInt();
        }
        readVariantMap += timer.nsecsElapsed();
        timer.restart();
        for (const QString& path : paths)
        {
            // No check against end() is needed, as every path was inserted above; find() also adds
            // no entry, unlike operator[].
            sink += stdMap.find(path)->second.toInt();
        }
        readStdMap += timer.nsecsElapsed();
    }
    const long long reads = rounds * paths.size();
    Row("GetState reads (cache warm)", PerSecond(reads, readContainer), PerSecond(reads, readVariantMap),
        PerSecond(reads, readStdMap));

    // writes with 0, 1 and 10 callbacks (nine of them filtered to other paths); each row is the best
    // of three passes after one untimed pass, the maps measured beside it so load hits both alike
    QList<CountingCallback*> callbacks;
    for (int registered : {0, 1, 10})
    {
        // Callbacks pile up across the rows: none, then one, then nine more.
        while (callbacks.size() < registered)
        {
            // The first listens to every path. The others get "PostSet:/other1/x" to
            // "PostSet:/other9/x", which fit none of the written paths, so they add the cost of
            // testing a filter but not that of a call.
            const QString name = callbacks.isEmpty()
                                     ? QStringLiteral("PostSet")
                                     : QStringLiteral("PostSet:/other%1/x").arg(callbacks.size());
            callbacks.append(new CountingCallback(name));
            container->SetCallback(callbacks.last());
        }
        int value = registered * 7;
        for (const QString& path : paths)
        {
            container->SetState(path, VyxCore::CurrentState, ++value, -1);
        }
        qint64 bestContainer = 0;
        qint64 bestVariantMap = 0;
        qint64 bestStdMap = 0;
        for (int pass = 0; pass < 3; ++pass)
        {
            timer.restart();
            for (const QString& path : paths)
            {
                container->SetState(path, VyxCore::CurrentState, ++value, -1);
            }
            const qint64 writeContainer = timer.nsecsElapsed();
            timer.restart();
            for (const QString& path : paths)
            {
                variantMap.insert(path, ++value);
            }
            const qint64 writeVariantMap = timer.nsecsElapsed();
            timer.restart();
            for (const QString& path : paths)
            {
                stdMap[path] = ++value;
            }
            const qint64 writeStdMap = timer.nsecsElapsed();
            bestContainer = pass == 0 ? writeContainer : qMin(bestContainer, writeContainer);
            bestVariantMap = pass == 0 ? writeVariantMap : qMin(bestVariantMap, writeVariantMap);
            bestStdMap = pass == 0 ? writeStdMap : qMin(bestStdMap, writeStdMap);
        }
        const QByteArray what = QStringLiteral("SetState writes, %1 callbacks").arg(registered).toLatin1();
        Row(what.constData(), PerSecond(paths.size(), bestContainer), PerSecond(paths.size(), bestVariantMap),
            PerSecond(paths.size(), bestStdMap));
    }

    std::printf("\nheap per atom, tree and full match cache: %.0f bytes\n", bytesPerAtom);
    // The order matters: unregister, then delete the observers, then the container. None was given
    // "model", so ClearCallbacks deletes nothing here and qDeleteAll is the only delete.
    container->ClearCallbacks();
    qDeleteAll(callbacks);
    delete container;

    const int large = 100000;
    QStringList flat;
    QStringList grouped;
    for (int i = 0; i < large; ++i)
    {
        flat << QStringLiteral("flat/a") + QString::number(i);
        // For i = 12345 this gives "g123/p45", while the flat path is "flat/a12345".
        grouped << QStringLiteral("g%1/p%2").arg(QString::number(i / 100), QString::number(i % 100));
    }
    std::printf("\n%d atoms, 0 callbacks\n", large);
    LargeRows("flat under one node", flat);
    LargeRows("groups of 100", grouped);

    RebuildingRows();
    DeepChainRows();
    RemovalRows();
    LongAnswerRows();
    // Makes the result of the reads count for the exit status. The sum is far above 42: the three
    // stores return 0 to 9999 in each of 20 rounds, 60 times 49,995,000 or 2,999,700,000, more
    // than a 32-bit int holds. The program therefore ends with 0.
    return sink == 42 ? 1 : 0;
}
