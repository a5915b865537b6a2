/*
 * Tests how a parameter group keeps its enabled state, finds and changes members by Pid, copies,
 * compares and stores metadata. Most cases start from a fresh fixture tree of two nested groups
 * and two ranges, so a change in one test does not reach the next. Addresses are checked as well
 * as values, because a lookup is expected to return a copy and not the object in the tree.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterString.h"
#include "vyxraw/ParameterValueRange.h"

using namespace VyxRaw;

namespace
{

// G(1){A(2), H(3){B(4)}}
class ParameterGroupTree : public ::testing::Test
{
protected:
    ParameterGroupTree() : mG(1, QStringLiteral("G"), true)
    {
        auto* pH = new ParameterGroup(3, QStringLiteral("H"), true);
        // H gets its child before pH goes into a facade: copying a facade makes a new object, so
        // pH need not point at the H in the tree afterwards.
        pH->mChildren.append(ParameterFacade(new ParameterValueRange(4, QStringLiteral("B"), 0.4)));
        mG.mChildren.append(ParameterFacade(new ParameterValueRange(2, QStringLiteral("A"), 0.2)));
        mG.mChildren.append(ParameterFacade(pH));
        // Metadata is kept apart from the children, so Pid 53 is absent from the Pid lists
        // expected of GetContents.
        mG.AddMetadataItem(ParameterFacade(new ParameterString(53, QStringLiteral("M"), true)));
    }

    static QList<Pid> Pids(const QList<ParameterFacade>& rList)
    {
        QList<Pid> pids;
        for (const ParameterFacade& rFacade : rList)
        {
            pids.append(rFacade.GetPid());
        }
        return pids;
    }
    // H() and B() look their object up by position on each call, so they also see a replaced
    // child. They hold only while H is a group at index 1 of G and B is its first child.
    const ParameterGroup& H() const { return *mG.mChildren.at(1).As<ParameterGroup>(); }
    const ParameterInterface& B() const { return *H().mChildren.at(0).Get(); }

    ParameterGroup mG;
};

TEST(ParameterGroup, ValueIsTheEnabledState)
{
    // An invalid variant and variants around a null string, byte array or date are expected to
    // count as enabled, while false and 0 disable the group.
    const struct
    {
        QVariant value;
        bool enabled;
    } cases[] = {{QVariant(), true},        {QVariant(QString()), true}, {QVariant(QByteArray()), true},
                 {QVariant(QDate()), true}, {QVariant(false), false},    {QVariant(QString("")), false},
                 {QVariant(1), true},       {QVariant(0), false}};
    for (const auto& rCase : cases)
    {
        const ParameterGroup group(1, QStringLiteral("G"), rCase.value);
        EXPECT_EQ(group.IsEnabled(), rCase.enabled) << rCase.value.typeName();
        EXPECT_EQ(group.mEnabled, rCase.enabled) << rCase.value.typeName();
    }
    // The default reaches mValue too: a group built from an invalid variant holds a real true.
    EXPECT_EQ(ParameterGroup(1, QString(), QVariant()).mValue, QVariant(true));

    ParameterGroup group(1, QString(), true);
    // The text must match in case: "True" turns the group off and "true" turns it on again.
    // IsEnabled() follows mValue, which is why it can differ from mEnabled here.
    group.FromString(QStringLiteral("True"));
    EXPECT_EQ(group.mValue, QVariant(false));
    EXPECT_FALSE(group.IsEnabled());
    EXPECT_TRUE(group.mEnabled); // FromString sets the value only
    group.FromString(QStringLiteral("true"));
    EXPECT_TRUE(group.IsEnabled());
    // Unlike FromString, SetEnabled is expected to change the value and the flag together.
    group.SetEnabled(false);
    EXPECT_EQ(group.mValue, QVariant(false));
    EXPECT_FALSE(group.mEnabled);

    EXPECT_EQ(group.ValueToString(1), QStringLiteral("true"));
    EXPECT_EQ(group.ValueToString(0), QStringLiteral("false"));
    EXPECT_EQ(group.ValueToDisplayString(true), QStringLiteral("true"));
}

TEST_F(ParameterGroupTree, GetContentsBothWays)
{
    // With true the tree comes flattened, depth first and with the group itself in front. The
    // groups in the list have lost their children but kept their metadata, so B appears once, as
    // its own entry.
    const QList<ParameterFacade> tree = mG.GetContents(true);
    EXPECT_EQ(Pids(tree), QList<Pid>({1, 2, 3, 4}));
    EXPECT_TRUE(tree.at(0).As<ParameterGroup>()->mChildren.isEmpty());
    EXPECT_EQ(tree.at(0).As<ParameterGroup>()->mMetadata.keys(), QList<Pid>({53}));
    EXPECT_TRUE(tree.at(2).As<ParameterGroup>()->mChildren.isEmpty());

    // With false only the direct children come back, without G itself, and H keeps its subtree.
    // They are copies too, as the differing addresses show.
    const QList<ParameterFacade> direct = mG.GetContents(false);
    EXPECT_EQ(Pids(direct), QList<Pid>({2, 3}));
    EXPECT_EQ(Pids(direct.at(1).As<ParameterGroup>()->mChildren), QList<Pid>({4}));
    EXPECT_NE(direct.at(0).Get(), mG.mChildren.at(0).Get());
}

TEST_F(ParameterGroupTree, GetChildSearchesDepthFirst)
{
    const ParameterFacade b = mG.GetChild(4);
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_EQ(b->mName, QStringLiteral("B"));
    // The result is a copy, so writing to it would leave the tree unchanged; SetValue by Pid is
    // the way to change the tree.
    EXPECT_NE(b.Get(), &B());

    const ParameterFacade h = mG.GetChild(3);
    ASSERT_NE(h.As<ParameterGroup>(), nullptr);
    EXPECT_EQ(Pids(h.As<ParameterGroup>()->mChildren), QList<Pid>({4}));

    // The group also answers to its own Pid, and the copy brings the whole subtree along.
    const ParameterFacade g = mG.GetChild(1);
    ASSERT_NE(g.As<ParameterGroup>(), nullptr);
    EXPECT_EQ(Pids(g.As<ParameterGroup>()->GetContents(true)), QList<Pid>({1, 2, 3, 4}));

    EXPECT_TRUE(mG.GetChild(9).IsEmpty());
}

TEST_F(ParameterGroupTree, OperationsByPid)
{
    mG.SetValue(4, 0.9);
    EXPECT_EQ(B().mValue, QVariant(0.9));
    // Setting a group's value stays with that group: H turns false while B keeps 0.9, and below G
    // turns false while A keeps 0.2.
    mG.SetValue(3, false);
    EXPECT_EQ(H().mValue, QVariant(false));
    EXPECT_EQ(B().mValue, QVariant(0.9));
    mG.SetValue(1, false);
    EXPECT_EQ(mG.mValue, QVariant(false));
    EXPECT_EQ(mG.mChildren.at(0)->mValue, QVariant(0.2));

    // Pid 2 now occurs twice, at index 0 and 2, with an empty facade at index 3. A write by Pid
    // must reach both matches and pass over the empty entry.
    mG.mChildren.append(ParameterFacade(new ParameterValueRange(2, QStringLiteral("A2"), 0.0)));
    mG.mChildren.append(ParameterFacade());
    mG.SetValue(2, 0.5);
    EXPECT_EQ(mG.mChildren.at(0)->mValue, QVariant(0.5));
    EXPECT_EQ(mG.mChildren.at(2)->mValue, QVariant(0.5));

    mG.FromString(4, QStringLiteral("1.5"));
    EXPECT_EQ(B().mValue, QVariant(1.5));
    // H has held false since the SetValue call above, so this shows that enabling by Pid restores
    // the value as well.
    mG.SetEnabled(3, true);
    EXPECT_TRUE(H().mEnabled);
    EXPECT_EQ(H().mValue, QVariant(true));
    mG.SetReadOnly(4, true);
    EXPECT_TRUE(B().mReadOnly);
    mG.SetEnabled(2, false);
    EXPECT_FALSE(mG.mChildren.at(0)->mEnabled);
    EXPECT_FALSE(mG.mChildren.at(2)->mEnabled);
}

TEST_F(ParameterGroupTree, UpdateReplacesBelowTheGroup)
{
    mG.Update(ParameterFacade(new ParameterValueRange(4, QStringLiteral("B2"), 7.0)));
    EXPECT_EQ(B().mName, QStringLiteral("B2"));

    // G2 carries the Pid of the group that receives it. Only objects below that group can be
    // replaced, so G and its tree stay as they are.
    mG.Update(ParameterFacade(new ParameterValueRange(1, QStringLiteral("G2"), 0.0)));
    EXPECT_EQ(mG.mName, QStringLiteral("G"));
    EXPECT_EQ(Pids(mG.GetContents(true)), QList<Pid>({1, 2, 3, 4}));

    // Replacing H by a plain range drops its subtree, so Pid 4 disappears. From here on H() and
    // B() must not be called, because index 1 no longer holds a group.
    mG.Update(ParameterFacade(new ParameterValueRange(3, QStringLiteral("H2"), 0.0)));
    EXPECT_EQ(Pids(mG.GetContents(true)), QList<Pid>({1, 2, 3}));
    EXPECT_EQ(mG.mChildren.at(1)->mName, QStringLiteral("H2"));

    // An empty facade reports Pid -1, and so does the empty child added here. The update is
    // expected to change nothing: three children, the last still empty.
    mG.mChildren.append(ParameterFacade());
    mG.Update(ParameterFacade());
    EXPECT_TRUE(mG.mChildren.at(2).IsEmpty());
    EXPECT_EQ(mG.mChildren.size(), 3);
}

TEST_F(ParameterGroupTree, CopiesAreDeep)
{
    // Copy construction and assignment are each followed by a write to the copy; the original must
    // keep 0.4 for B and 0.2 for A.
    ParameterGroup copy(mG);
    copy.SetValue(4, 8.0);
    EXPECT_EQ(B().mValue, QVariant(0.4));
    ParameterGroup assigned(9, QString(), true);
    assigned = mG;
    assigned.SetValue(2, 8.0);
    EXPECT_EQ(mG.mChildren.at(0)->mValue, QVariant(0.2));
    std::unique_ptr<ParameterInterface> clone(mG.Clone());
    EXPECT_TRUE(mG == *dynamic_cast<ParameterGroup*>(clone.get()));
}

TEST_F(ParameterGroupTree, ComparisonIsOneLevelDeep)
{
    ParameterGroup other(mG);
    // B lies two levels below G, so its change goes unnoticed; A is a direct child, so its change
    // counts.
    other.SetValue(4, 5.0);
    EXPECT_TRUE(mG == other);
    other.SetValue(2, 5.0);
    EXPECT_FALSE(mG == other);

    ParameterGroup moreMetadata(mG);
    moreMetadata.AddMetadataItem(ParameterFacade(new ParameterString(52, QString(), QString())));
    EXPECT_FALSE(mG == moreMetadata);
    ParameterGroup otherMetadata(mG);
    // The keys stay the same and only the item's value differs, so metadata must be compared by
    // content and not just by key.
    otherMetadata.mMetadata[53]->mValue = false;
    EXPECT_FALSE(mG == otherMetadata);
}

TEST_F(ParameterGroupTree, MetadataItems)
{
    mG.AddMetadataItem(ParameterFacade(new ParameterString(53, QStringLiteral("M2"), false)));
    EXPECT_EQ(mG.mMetadata.value(53)->mName, QStringLiteral("M2"));

    // The first empty facade is filed under -1. Once a filled item stands there, a further empty
    // one must not displace it, so "Kept" survives.
    mG.AddMetadataItem(ParameterFacade());
    ASSERT_TRUE(mG.mMetadata.contains(-1));
    EXPECT_TRUE(mG.mMetadata.value(-1).IsEmpty());
    mG.mMetadata[-1] = ParameterFacade(new ParameterString(-1, QStringLiteral("Kept"), QString()));
    mG.AddMetadataItem(ParameterFacade());
    ASSERT_FALSE(mG.mMetadata.value(-1).IsEmpty());
    EXPECT_EQ(mG.mMetadata.value(-1)->mName, QStringLiteral("Kept"));
}

TEST_F(ParameterGroupTree, TempDataAnswersForEveryChild)
{
    EXPECT_TRUE(mG.CreateTempData());
    EXPECT_TRUE(mG.DeleteTempData());
    EXPECT_TRUE(ParameterGroup(5, QString(), true).CreateTempData());
    // One empty child is enough to turn both answers to false, while a group without children
    // answers true.
    mG.mChildren.insert(0, ParameterFacade());
    EXPECT_FALSE(mG.CreateTempData());
    EXPECT_FALSE(mG.DeleteTempData());
}

} // namespace
