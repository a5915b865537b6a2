#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainer.h"

#include <gtest/gtest.h>

#include <utility>

using namespace VyxCore;

namespace
{

typedef QList<QVariant> HostileValues;

} // namespace

// Many deep matches: a read of the first one is answered; a walk or a list that would hand out
// every full path (gigabytes of text) is refused with the operation's usual record. The keys of
// 65,536 matches pass the limit from 74 levels on; at 10,000 levels a walk up from every match,
// instead of once from their parent, would take 655 M steps.
TEST(ContainerHostileShapes, ManyDeepMatchesAreReadOrRefused)
{
    const int levels = 10000;
    VyxTest::LogCapture capture;
    AbstractContainer model;
    const QString chain = QStringLiteral("d/").repeated(levels - 1);
    EXPECT_TRUE(model.SetState(chain + QStringLiteral("x[65535]"), CurrentState, 5, -1));
    const QString all = chain + QStringLiteral("x");

    capture.Clear();
    EXPECT_EQ(model.GetState(all, CurrentState), HostileValues({QString("")}));
    ASSERT_FALSE(capture.Records().empty());
    EXPECT_EQ(capture.Records().back().line, 147);
    EXPECT_EQ(model.GetState(all + QStringLiteral("[65535]"), CurrentState), HostileValues({5}));
    EXPECT_EQ(model.GetNumberOfAtoms(all), 65536);

    capture.Clear();
    EXPECT_FALSE(model.SetState(all, CurrentState, 6, -1));
    ASSERT_FALSE(capture.Records().empty());
    EXPECT_EQ(capture.Records().back().line, 169);
    EXPECT_EQ(model.GetState(all + QStringLiteral("[65535]"), CurrentState), HostileValues({5}));
    EXPECT_TRUE(model.GetAllMatchingNames(all).isEmpty());
    EXPECT_TRUE(model.GetOrCreateAllMatchingNames(all).isEmpty());
    // only the one atom among them is told its path: answered
    capture.Clear();
    EXPECT_TRUE(model.PerformAtomsAction(ActionReset, all));
    EXPECT_FALSE(model.SetAtomParameter(ParameterMax, all, 9));
    EXPECT_TRUE(capture.Records().empty());
    // one full path is an answer of its own size
    EXPECT_EQ(
        model.GetAtomParameter(ParameterName, all + QStringLiteral("[65535]"), QVariant()).toString().size(),
        qsizetype(levels) * 14);
}

// A long name followed by a large index: the name is read once, not once per node made (at a
// megabyte, once per node would be 64 G characters).
TEST(ContainerHostileShapes, ALongNameBeforeALargeIndex)
{
    AbstractContainer model;
    const QString name(1 << 20, QLatin1Char('n'));
    EXPECT_TRUE(model.SetState(name + QStringLiteral("[65535]"), CurrentState, 1, -1));
    EXPECT_EQ(model.GetState(name + QStringLiteral("[65535]"), CurrentState), HostileValues({1}));
    EXPECT_EQ(model.GetNumberOfAtoms(name), 65536);
    // 65,536 names of that length are more text than any answer may be
    EXPECT_TRUE(model.GetAllMatchingNames(name).isEmpty());
    EXPECT_TRUE(model.ToString().isEmpty());
}

// Removing a long list of namesakes at once costs about one pass over them: one by one, with the
// list moving up after each, 262,144 of them would cost 34 G moves.
TEST(ContainerHostileShapes, RemovingALongListOfNamesakes)
{
    AbstractContainer model;
    const int count = 4 * 65536;
    for (int end = 65535; end < count; end += 65536)
    {
        ASSERT_TRUE(model.SetState(QStringLiteral("list/x[%1]").arg(end), CurrentState, end, -1));
    }
    model.SetState(QStringLiteral("list/y"), CurrentState, 1, -1);
    ASSERT_EQ(model.GetNumberOfAtoms(QStringLiteral("list/x")), count);
    EXPECT_TRUE(model.RemoveAtoms(QStringLiteral("list/x")));
    EXPECT_EQ(model.GetAllNames(), QStringList({"/list", "/list/y"}));
    EXPECT_EQ(model.GetState(QStringLiteral("list/y"), CurrentState), HostileValues({1}));
}

// The limit of one answer counts the keys a walk hands out, and only atoms are told theirs: a
// walk over many deep nodes of which few hold atoms is answered.
TEST(ContainerHostileShapes, OnlyTheKeysOfAtomsCountTowardsTheLimit)
{
    const int levels = 3100;
    const QString chain = QStringLiteral("d/").repeated(levels - 1);
    struct Case
    {
        const char* what;
        // the walked path; its matches' keys come to more than the limit
        QString path;
        // the path of the one atom
        QString atom;
        // nodes without atom made beside it
        QString others;
    };
    const QList<Case> cases = {
        {"every node of a chain, the last one the only atom", QString(), chain + QStringLiteral("d"),
         QString()},
        {"deep siblings, the first one the only atom", chain + QStringLiteral("*"),
         chain + QStringLiteral("a"), chain + QStringLiteral("b[65535]")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::LogCapture capture;
        AbstractContainer model;
        ASSERT_TRUE(model.InitAtom(c.atom, 1, 0, 9));
        if (!c.others.isEmpty())
        {
            ASSERT_EQ(model.GetOrCreateAllMatchingNames(c.others).size(), 1);
        }
        ASSERT_TRUE(model.SetState(c.atom, CurrentState, 4, -1));
        capture.Clear();

        EXPECT_TRUE(model.PerformAtomsAction(ActionReset, c.path));
        EXPECT_EQ(model.GetState(c.atom, CurrentState), HostileValues({1}));
        // the first match without atom ends the change, without a refusal
        EXPECT_FALSE(model.SetAtomParameter(ParameterMax, c.path, 5));
        for (const auto& record : capture.Records())
        {
            EXPECT_NE(record.line, 376);
            EXPECT_NE(record.line, 330);
        }
        EXPECT_EQ(model.GetAtomParameter(ParameterMax, c.atom, QVariant()),
                  QVariant(c.others.isEmpty() ? 9 : 5));
    }
}

// A few items of a long list go one by one; their namesakes move up and are numbered again, the
// other names keep their places. Checked against the same removals on a plain list.
TEST(ContainerHostileShapes, RemovingAFewItemsOfALongList)
{
    struct Case
    {
        const char* what;
        QStringList removals;
    };
    const QList<Case> cases = {
        {"the first, again and again", {"p/x[0]", "p/x[0]", "p/x[0]"}},
        {"the last, a middle one and the first", {"p/x[299]", "p/x[150]", "p/x[0]"}},
        {"one of the other name between them", {"p/y[2]", "p/x[7]"}},
        {"one of every list at once", {"*/x[5]"}},
        {"all of a short list between the items of a long one", {"p/y", "p/x[1]"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AbstractContainer model;
        // p: x[0..299] with y[0..9] after every 30th x; q: x[0..99]; values tell the items apart
        QList<QPair<QString, int>> expected;
        int value = 0;
        for (int i = 0; i < 300; ++i)
        {
            ASSERT_TRUE(model.InitAtom(QStringLiteral("p/x[%1]").arg(i), ++value, 0, 100000));
            expected.append({QStringLiteral("x"), value});
            if (i % 30 == 29)
            {
                const int y = i / 30;
                ASSERT_TRUE(model.InitAtom(QStringLiteral("p/y[%1]").arg(y), ++value, 0, 100000));
                expected.append({QStringLiteral("y"), value});
            }
        }
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_TRUE(model.InitAtom(QStringLiteral("q/x[%1]").arg(i), 100000 - i, 0, 100000));
        }
        // the same removals on the plain list of p's children; index -1: every one of the name
        auto removeFromExpected = [&expected](const QString& rName, int index)
        {
            int seen = 0;
            for (qsizetype k = 0; k < expected.size();)
            {
                if (expected.at(k).first == rName && (index == -1 || seen++ == index))
                {
                    expected.removeAt(k);
                    continue;
                }
                ++k;
            }
        };
        int removedFromQ = -1;
        for (const QString& removal : c.removals)
        {
            EXPECT_TRUE(model.RemoveAtoms(removal));
            const QString last = removal.section(QLatin1Char('/'), 1);
            const QString name = last.section(QLatin1Char('['), 0, 0);
            const int index =
                last.contains(QLatin1Char('[')) ? last.section(QLatin1Char('['), 1).chopped(1).toInt() : -1;
            removeFromExpected(name, index);
            if (removal.startsWith(QLatin1Char('*')))
            {
                removedFromQ = index;
            }
        }
        // every child of p read back by its present name and index
        QHash<QString, int> indexOf;
        for (const auto& child : std::as_const(expected))
        {
            const int index = indexOf[child.first]++;
            const QString path = QStringLiteral("p/%1[%2]").arg(child.first).arg(index);
            EXPECT_EQ(model.GetState(path, CurrentState), HostileValues({child.second}))
                << path.toStdString();
            EXPECT_EQ(model.GetAtomParameter(ParameterName, path, QVariant()).toString(),
                      QStringLiteral("/p[0000000000]/%1[%2]")
                          .arg(child.first)
                          .arg(index, 10, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(model.GetNumberOfAtoms(QStringLiteral("p/*")), expected.size());
        EXPECT_EQ(model.GetNumberOfAtoms(QStringLiteral("q/x")), removedFromQ < 0 ? 100 : 99);
        if (removedFromQ >= 0)
        {
            EXPECT_EQ(model.GetState(QStringLiteral("q/x[%1]").arg(removedFromQ), CurrentState),
                      HostileValues({100000 - removedFromQ - 1}));
        }
    }
}
