#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainer.h"

#include <gtest/gtest.h>

using namespace VyxCore;

// The lists and the dump of every node of a deep chain: answered while their text is of a
// sensible size, refused (empty) beyond it.
TEST(ContainerHostileChains, EveryNameOfADeepChain)
{
    AbstractContainer model;
    const int shallow = 1000;
    EXPECT_TRUE(model.SetState(QStringLiteral("d/").repeated(shallow - 1) + QStringLiteral("d"), CurrentState,
                               7, -1));
    const QStringList names = model.GetAllNames();
    ASSERT_EQ(names.size(), shallow);
    EXPECT_EQ(names.first(), QStringLiteral("/d"));
    EXPECT_EQ(names.last(), QStringLiteral("/d").repeated(shallow));
    EXPECT_EQ(model.SortNames(), names);
    const QString dump = model.ToString();
    EXPECT_EQ(dump.count(QLatin1Char('\n')), shallow);
    EXPECT_TRUE(dump.endsWith(QStringLiteral("\t").repeated(shallow - 1) + QStringLiteral("d[0] = 7\n")));

    // just beyond the limit: the names of 8,200 levels come to 8,200 x 8,201 characters
    AbstractContainer beyond;
    EXPECT_TRUE(
        beyond.SetState(QStringLiteral("d/").repeated(8199) + QStringLiteral("d"), CurrentState, 7, -1));
    EXPECT_TRUE(beyond.GetAllNames().isEmpty());
    EXPECT_TRUE(beyond.SortNames().isEmpty());

    // far beyond it, and deep enough that a walk by recursion would overflow the stack
    const int levels = 100000;
    AbstractContainer deep;
    EXPECT_TRUE(
        deep.SetState(QStringLiteral("d/").repeated(levels - 1) + QStringLiteral("d"), CurrentState, 7, -1));
    EXPECT_TRUE(deep.GetAllNames().isEmpty());
    EXPECT_TRUE(deep.ToString().isEmpty());
    // reading and walking every node needs no names, and only the last node's atom is told
    // its path
    EXPECT_EQ(deep.GetNumberOfAtoms(QString()), levels);
    EXPECT_TRUE(deep.PerformAtomsAction(ActionReset, QString()));

    // an atom on every level: a walk over every node would hand out every full path. Names of
    // 115 characters make each level's key 128 long, so the keys of 1,024 levels come to just
    // over the limit (64 x 1,024 x 1,025 characters); building it resolves a ninth of the levels
    // that one-letter names need.
    const QString name(115, QLatin1Char('d'));
    const QString step = name + QLatin1Char('/');
    const int atLimit = 1024;
    AbstractContainer everyLevel;
    for (int level = 1; level <= atLimit; ++level)
    {
        ASSERT_TRUE(everyLevel.InitAtom(step.repeated(level - 1) + name, 1, 0, 9));
    }
    VyxTest::LogCapture capture;
    EXPECT_FALSE(everyLevel.PerformAtomsAction(ActionReset, QString()));
    ASSERT_FALSE(capture.Records().empty());
    EXPECT_EQ(capture.Records().back().line, 376);
    EXPECT_FALSE(everyLevel.SetAtomParameter(ParameterMax, QString(), 5));
    EXPECT_EQ(capture.Records().back().line, 330);
    // 1,023 levels come within it
    everyLevel.RemoveAtoms(step.repeated(atLimit - 1) + name);
    ASSERT_EQ(everyLevel.GetNumberOfAtoms(QString()), atLimit - 1);
    EXPECT_TRUE(everyLevel.PerformAtomsAction(ActionReset, QString()));
    EXPECT_TRUE(everyLevel.SetAtomParameter(ParameterMax, QString(), 5));
}
