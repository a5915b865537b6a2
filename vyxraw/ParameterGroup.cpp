/*
 * Keeps a tree of parameters and reads, changes, copies and compares it. Operations by Pid recurse
 * through mChildren, where nested groups repeat the same step on their own children; these walks
 * leave mMetadata alone. Readers such as GetChild and GetContents hand out copies, so a change
 * made to a result reaches the tree only through Update. The enabled state lives in mValue, with
 * mEnabled beside it because the base comparison looks at both.
 */
#include "vyxraw/ParameterGroup.h"

#include <QBitArray>
#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace VyxRaw
{

namespace
{

// Qt 6's QVariant::isNull no longer looks into the held value, so a null text or date would
// count as a value; this keeps the older meaning for the types that know nullness.
bool IsNullValue(const QVariant& rValue)
{
    if (!rValue.isValid() || rValue.isNull())
    {
        return true;
    }
    // Null is not the same as empty here: a QString() counts as null, but "" does not and later
    // converts to false. A QPoint(0, 0) is null as well, so a group built from it starts with the
    // value true.
    switch (rValue.userType())
    {
    case QMetaType::QString:
        return rValue.toString().isNull();
    case QMetaType::QByteArray:
        return rValue.toByteArray().isNull();
    case QMetaType::QBitArray:
        return rValue.toBitArray().isNull();
    case QMetaType::QChar:
        return rValue.toChar().isNull();
    case QMetaType::QDate:
        return rValue.toDate().isNull();
    case QMetaType::QTime:
        return rValue.toTime().isNull();
    case QMetaType::QDateTime:
        return rValue.toDateTime().isNull();
    case QMetaType::QPoint:
        return rValue.toPoint().isNull();
    case QMetaType::QPointF:
        return rValue.toPointF().isNull();
    case QMetaType::QSize:
        return rValue.toSize().isNull();
    case QMetaType::QSizeF:
        return rValue.toSizeF().isNull();
    case QMetaType::QRect:
        return rValue.toRect().isNull();
    case QMetaType::QRectF:
        return rValue.toRectF().isNull();
    default:
        return false;
    }
}

} // namespace

ParameterGroup::ParameterGroup(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterInterface(pid, rName, IsNullValue(rValue) ? QVariant(true) : rValue)
{
    // The base constructor has set mEnabled to true, so it is brought in line with the value; a
    // value of 0, for example, gives a disabled group.
    mEnabled = mValue.toBool();
}

ParameterGroup::ParameterGroup(const ParameterGroup& rOther) = default;

ParameterGroup& ParameterGroup::operator=(const ParameterGroup& rOther)
{
    if (this != &rOther)
    {
        ParameterInterface::operator=(rOther);
        // The Qt containers share their data until one side changes; that side then copies its
        // facades, which clones the parameters they hold.
        mChildren = rOther.mChildren;
        mMetadata = rOther.mMetadata;
    }
    return *this;
}

bool ParameterGroup::operator==(const ParameterGroup& rOther) const
{
    // The qualified call bypasses the overrides, so a nested group is compared by its base fields
    // alone: trees that differ only in a grandchild are equal. An empty facade matches nothing,
    // not even another empty one.
    const auto sameShallow = [](const ParameterFacade& rLeft, const ParameterFacade& rRight)
    { return rLeft.Get() && rRight.Get() && rLeft.Get()->ParameterInterface::operator==(*rRight.Get()); };
    if (!ParameterInterface::operator==(rOther) || mChildren.size() != rOther.mChildren.size() ||
        mMetadata.size() != rOther.mMetadata.size())
    {
        return false;
    }
    for (qsizetype i = 0; i < mChildren.size(); ++i)
    {
        if (!sameShallow(mChildren.at(i), rOther.mChildren.at(i)))
        {
            return false;
        }
    }
    // Both maps iterate in ascending Pid order, so equal maps line up item by item. The size check
    // above keeps right from running past its end.
    for (auto left = mMetadata.cbegin(), right = rOther.mMetadata.cbegin(); left != mMetadata.cend();
         ++left, ++right)
    {
        if (left.key() != right.key() || !sameShallow(left.value(), right.value()))
        {
            return false;
        }
    }
    return true;
}

template <class Apply> void ParameterGroup::ApplyToPid(Pid pid, const Apply& rApply)
{
    // A match on the group itself ends the walk here, so parameters below it with the same Pid are
    // not touched. Siblings do not stop each other: two children with Pid 5 both get the change.
    if (pid == mPid)
    {
        rApply(*static_cast<ParameterInterface*>(this));
        return;
    }
    for (ParameterFacade& rChild : mChildren)
    {
        if (ParameterGroup* pGroup = rChild.As<ParameterGroup>())
        {
            // The nested group tests its own Pid first, so no check is needed before the call.
            pGroup->ApplyToPid(pid, rApply);
        }
        else if (rChild.Get() && rChild->mPid == pid)
        {
            rApply(*rChild.Get());
        }
    }
}

void ParameterGroup::SetValue(Pid pid, const QVariant& rValue)
{
    // Writes the value as given, without the constructor's replacement of null by true. For a
    // group, mEnabled keeps its old state.
    ApplyToPid(pid, [&rValue](ParameterInterface& rParameter) { rParameter.mValue = rValue; });
}

void ParameterGroup::FromString(Pid pid, const QString& rText)
{
    ApplyToPid(pid, [&rText](ParameterInterface& rParameter) { rParameter.FromString(rText); });
}

void ParameterGroup::SetEnabled(Pid pid, bool flag)
{
    // The call is virtual, so a matching group updates its value along with the flag.
    ApplyToPid(pid, [flag](ParameterInterface& rParameter) { rParameter.SetEnabled(flag); });
}

void ParameterGroup::SetReadOnly(Pid pid, bool flag)
{
    ApplyToPid(pid, [flag](ParameterInterface& rParameter) { rParameter.mReadOnly = flag; });
}

ParameterInterface* ParameterGroup::Clone() const
{
    auto* pCopy = new ParameterGroup(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

bool ParameterGroup::CreateTempData()
{
    bool all = true;
    for (ParameterFacade& rChild : mChildren)
    {
        // The child's call stands left of all, so it runs even after an earlier failure: answers
        // of false and then true still reach both children and give false. With no children the
        // result is true.
        all = (rChild.Get() && rChild->CreateTempData()) && all;
    }
    return all;
}

bool ParameterGroup::DeleteTempData()
{
    bool all = true;
    for (ParameterFacade& rChild : mChildren)
    {
        all = (rChild.Get() && rChild->DeleteTempData()) && all;
    }
    return all;
}

void ParameterGroup::FromString(const QString& rText)
{
    // The comparison is case-sensitive, so "True" and "1" both store false.
    mValue = QVariant(rText == QLatin1String("true"));
}

QString ParameterGroup::ValueToString(const QVariant& rValue) const
{
    return rValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
}

QString ParameterGroup::ValueToDisplayString(const QVariant& rValue) const
{
    return ValueToString(rValue);
}

bool ParameterGroup::IsEnabled() const
{
    // Reads the value, not mEnabled, because FromString and SetValue change only the value.
    return mValue.toBool();
}

void ParameterGroup::SetEnabled(bool flag)
{
    mValue = QVariant(flag);
    mEnabled = flag;
}

QList<ParameterFacade> ParameterGroup::GetContents(bool recursive) const
{
    QList<ParameterFacade> contents;
    if (recursive)
    {
        // Copies just the base fields and the metadata. The children follow as items of their own,
        // so including them here would list them twice. A group A holding x and a group B with y
        // gives A, x, B, y.
        auto* pBare = new ParameterGroup(-1, QString(), QVariant());
        pBare->ParameterInterface::operator=(*this);
        pBare->mMetadata = mMetadata;
        contents.append(ParameterFacade(pBare));
    }
    for (const ParameterFacade& rChild : mChildren)
    {
        if (recursive)
        {
            contents.append(rChild.GetContents(true));
        }
        else
        {
            contents.append(rChild);
        }
    }
    return contents;
}

ParameterFacade ParameterGroup::GetChild(Pid pid) const
{
    if (pid == mPid)
    {
        return ParameterFacade(Clone());
    }
    for (const ParameterFacade& rChild : mChildren)
    {
        if (const ParameterGroup* pGroup = rChild.As<ParameterGroup>())
        {
            ParameterFacade found = pGroup->GetChild(pid);
            // An empty result means this branch has no match, so the search goes on with the next
            // sibling.
            if (!found.IsEmpty())
            {
                return found;
            }
        }
        else if (rChild.Get() && rChild->mPid == pid)
        {
            return rChild;
        }
    }
    return ParameterFacade();
}

void ParameterGroup::Update(const ParameterFacade& rFacade)
{
    const Pid pid = rFacade.GetPid();
    for (ParameterFacade& rChild : mChildren)
    {
        // The Pid is tested before descending, so a replaced child is not searched again and a
        // facade that contains its own Pid deeper down is not put into itself. This group's own
        // Pid is not tested.
        if (rChild.GetPid() == pid)
        {
            // the facade's assignment leaves the child alone when the facade is empty
            rChild = rFacade;
        }
        else if (ParameterGroup* pGroup = rChild.As<ParameterGroup>())
        {
            pGroup->Update(rFacade);
        }
    }
}

void ParameterGroup::AddMetadataItem(const ParameterFacade& rFacade)
{
    // An empty facade has Pid -1, so it is stored under that key, or leaves an item already there
    // unchanged.
    const Pid pid = rFacade.GetPid();
    auto it = mMetadata.find(pid);
    if (it == mMetadata.end())
    {
        mMetadata.insert(pid, rFacade);
    }
    else
    {
        it.value() = rFacade;
    }
}

} // namespace VyxRaw
