#include "vyxcore/container/AbstractContainerTreeNode.h"

#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/container/AbstractContainerAtom.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <new>

namespace VyxCore
{

namespace
{

const QString kWildcard = QStringLiteral("*");

// Built in one step, so a name holding "%1" keeps its own text.
QString MatchKey(const QString& rName, qsizetype index)
{
    return rName + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

std::atomic<quint64> gNextSerial{1};
// Raised by every change of children anywhere: a path text kept by a node is valid only while
// this is unchanged.
std::atomic<quint64> gLayout{1};

void LayoutChanged()
{
    gLayout.fetch_add(1, std::memory_order_relaxed);
}

enum LevelKind
{
    NoLevel,
    AnyChild,
    NamedChildren,
    IndexedChild
};

// What one level of a parsed path addresses; a level beyond the path addresses nothing.
LevelKind KindOfLevel(const AbstractContainerXPath& rPath, unsigned int level)
{
    if (level >= rPath.GetNumLevels())
    {
        return NoLevel;
    }
    const QString& name = rPath.LevelName(level);
    const int index = rPath.LevelIndex(level);
    if (index == -1)
    {
        if (name.isEmpty())
        {
            return NoLevel;
        }
        return name == kWildcard ? AnyChild : NamedChildren;
    }
    // a negative index addresses nothing
    return index < 0 ? NoLevel : IndexedChild;
}

QString FirstValueText(const AbstractContainerAtom* pAtom)
{
    return pAtom->GetState(CurrentState).first().toString();
}

} // namespace

AbstractContainerTreeNode::AbstractContainerTreeNode(const QString& rName)
    : mName(rName), mpAtom(nullptr), mpParent(nullptr), mIndexInName(0), mSerial(gNextSerial++),
      mPlainName(!rName.contains(QLatin1Char('[')) && !rName.contains(QLatin1Char('/'))), mPathLayout(0)
{
}

AbstractContainerTreeNode::~AbstractContainerTreeNode()
{
    delete mpAtom;
    mpAtom = nullptr;
    // The subtree goes without recursion, so a tree of any depth can be destroyed: every node is
    // emptied of its children before it is deleted.
    NodeList pending;
    pending.swap(mChildren);
    mChildrenCache.clear();
    while (!pending.isEmpty())
    {
        AbstractContainerTreeNode* node = pending.takeLast();
        pending.append(node->mChildren);
        node->mChildren.clear();
        node->mChildrenCache.clear();
        delete node;
    }
}

AbstractContainerTreeNode* AbstractContainerTreeNode::Make(const QString& rName, AbstractContainerAtom* pAtom,
                                                           const NodeList& rChildren)
{
    if (!pAtom)
    {
        const QByteArray message =
            QStringLiteral("Make(\"%1\") could not create tree node (atom is undefined).")
                .arg(rName)
                .toUtf8();
        Log(2, 0, "AbstractContainerTreeNode", message.constData(), "vorn/vyxcore/AbstractContainerTreeNode",
            __LINE__, "Make", nullptr);
        return nullptr;
    }
    AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(rName);
    if (!node)
    {
        return nullptr;
    }
    node->SetAtom(pAtom);
    node->AppendChildren(rChildren);
    return node;
}

void AbstractContainerTreeNode::SetAtom(AbstractContainerAtom* pAtom)
{
    if (pAtom == mpAtom)
    {
        // the node keeps what it holds instead of deleting it under the caller
        return;
    }
    delete mpAtom;
    mpAtom = pAtom;
    if (mpAtom)
    {
        mpAtom->SetTreeNode(this);
    }
}

AbstractContainerTreeNode* AbstractContainerTreeNode::GetChild(int position) const
{
    return (position >= 0 && position < mChildren.size()) ? mChildren.at(position) : nullptr;
}

void AbstractContainerTreeNode::GetChildren(const QString& rName, NodeList& rChildren) const
{
    rChildren = mChildrenCache.value(rName);
}

QStringList AbstractContainerTreeNode::GetUniqueChildrenNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const AbstractContainerTreeNode* child : mChildren)
    {
        if (!seen.contains(child->mName))
        {
            seen.insert(child->mName);
            names.append(child->mName);
        }
    }
    return names;
}

bool AbstractContainerTreeNode::AppendChild(AbstractContainerTreeNode* pNode)
{
    return InsertChild(pNode, int(mChildren.size()));
}

bool AbstractContainerTreeNode::PrependChild(AbstractContainerTreeNode* pNode)
{
    return InsertChild(pNode, 0);
}

bool AbstractContainerTreeNode::InsertChild(AbstractContainerTreeNode* pNode, int position)
{
    if (!pNode)
    {
        return false;
    }
    pNode->mpParent = this;
    const int at = int(qBound<qsizetype>(0, qsizetype(position), mChildren.size()));
    mChildren.insert(at, pNode);
    CacheAdded(pNode, at);
    return true;
}

void AbstractContainerTreeNode::Renumber(NodeList& rNamed, qsizetype from)
{
    for (qsizetype k = from; k < rNamed.size(); ++k)
    {
        rNamed[k]->mIndexInName = int(k);
    }
}

void AbstractContainerTreeNode::CacheAdded(AbstractContainerTreeNode* pNode, int position)
{
    // kept current instead of rebuilt, so adding the n-th child is one look-up by name
    NodeList& named = mChildrenCache[pNode->mName];
    qsizetype at = named.size();
    if (position + 1 < mChildren.size())
    {
        // not at the end: its namesakes in front of it decide its index
        at = 0;
        for (int i = 0; i < position; ++i)
        {
            if (mChildren.at(i)->mName == pNode->mName)
            {
                ++at;
            }
        }
    }
    named.insert(at, pNode);
    Renumber(named, at);
    LayoutChanged();
}

void AbstractContainerTreeNode::CacheRemoved(AbstractContainerTreeNode* pNode)
{
    const auto it = mChildrenCache.find(pNode->mName);
    if (it == mChildrenCache.end())
    {
        return;
    }
    const qsizetype at = pNode->mIndexInName;
    if (at < it->size() && it->at(at) == pNode)
    {
        it->removeAt(at);
        Renumber(*it, at);
        LayoutChanged();
    }
    if (it->isEmpty())
    {
        mChildrenCache.erase(it);
    }
}

bool AbstractContainerTreeNode::AppendChildren(const NodeList& rNodes)
{
    const NodeList nodes = rNodes;
    for (AbstractContainerTreeNode* node : nodes)
    {
        AppendChild(node);
    }
    return true;
}

bool AbstractContainerTreeNode::PrependChildren(const NodeList& rNodes)
{
    return InsertChildren(rNodes, 0);
}

bool AbstractContainerTreeNode::InsertChildren(const NodeList& rNodes, int position)
{
    const NodeList nodes = rNodes;
    for (qsizetype k = 0; k < nodes.size(); ++k)
    {
        // a null entry is skipped but keeps its place in the count
        InsertChild(nodes.at(k), int(position + k));
    }
    return !nodes.isEmpty();
}

void AbstractContainerTreeNode::InitChildrenCache()
{
    LayoutChanged();
    mChildrenCache.clear();
    for (AbstractContainerTreeNode* child : mChildren)
    {
        NodeList& named = mChildrenCache[child->mName];
        child->mIndexInName = int(named.size());
        named.append(child);
    }
}

int AbstractContainerTreeNode::GetNumberOfDescendants() const
{
    int count = int(mChildren.size());
    for (const AbstractContainerTreeNode* child : mChildren)
    {
        count += child->GetNumberOfDescendants();
    }
    return count;
}

void AbstractContainerTreeNode::GetDescendants(const QString& rName, NodeList& rNodes) const
{
    for (AbstractContainerTreeNode* child : mChildren)
    {
        if (child->mName == rName)
        {
            rNodes.append(child);
        }
        child->GetDescendants(rName, rNodes);
    }
}

void AbstractContainerTreeNode::GetAllDescendants(NodeList& rNodes) const
{
    for (AbstractContainerTreeNode* child : mChildren)
    {
        rNodes.append(child);
        child->GetAllDescendants(rNodes);
    }
}

bool AbstractContainerTreeNode::RemoveChildAndAtoms(int position)
{
    if (position >= 0 && position < mChildren.size())
    {
        AbstractContainerTreeNode* child = mChildren.takeAt(position);
        CacheRemoved(child);
        delete child;
    }
    return true;
}

bool AbstractContainerTreeNode::RemoveChildrenAndAtoms(int first, int last)
{
    if (first > last)
    {
        return true;
    }
    // positions move down after each removal; no more removals than there are children
    const qint64 count = qMin<qint64>(qint64(last) - first + 1, mChildren.size());
    for (qint64 i = 0; i < count; ++i)
    {
        RemoveChildAndAtoms(first);
    }
    return true;
}

bool AbstractContainerTreeNode::Remove(AbstractContainerTreeNode*& rpNode)
{
    if (!rpNode)
    {
        return false;
    }
    AbstractContainerTreeNode* parent = rpNode->mpParent;
    const qsizetype position = parent ? parent->mChildren.indexOf(rpNode) : -1;
    if (position >= 0)
    {
        parent->RemoveChildAndAtoms(int(position));
    }
    else
    {
        delete rpNode;
    }
    rpNode = nullptr;
    return true;
}

QString AbstractContainerTreeNode::DumpTree(const AbstractContainerTreeNode* pNode, const QString& rIndent)
{
    if (!pNode)
    {
        return QString();
    }
    QString text;
    QMap<QString, int> counters;
    for (const AbstractContainerTreeNode* child : pNode->mChildren)
    {
        int& counter = counters[child->mName];
        text += rIndent + child->mName + QLatin1Char('[') + QString::number(counter) + QLatin1Char(']');
        ++counter;
        if (child->mpAtom)
        {
            text += QStringLiteral(" = %1").arg(FirstValueText(child->mpAtom));
        }
        text += QLatin1Char('\n');
        text += DumpTree(child, rIndent + QLatin1Char('\t'));
    }
    return text;
}

QString AbstractContainerTreeNode::ToString(const QString& rIndent) const
{
    QString text = QStringLiteral("%1\"%2\" = %3")
                       .arg(rIndent, mName, mpAtom ? FirstValueText(mpAtom) : QStringLiteral("?"));
    if (!mChildren.isEmpty())
    {
        text += QStringLiteral(" [\n");
        for (const AbstractContainerTreeNode* child : mChildren)
        {
            text += child->ToString(rIndent + QStringLiteral("  "));
        }
        text += QStringLiteral("%1]").arg(rIndent);
    }
    text += QLatin1Char('\n');
    return text;
}

AbstractContainerTreeNode* AbstractContainerTreeNode::AppendUpToIndex(const QString& rName, int index)
{
    LayoutChanged();
    NodeList& named = mChildrenCache[rName];
    AbstractContainerTreeNode* last = nullptr;
    for (qsizetype i = named.size(); i <= index; ++i)
    {
        AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(rName);
        if (!node)
        {
            last = nullptr;
            break;
        }
        node->mpParent = this;
        node->mIndexInName = int(named.size());
        mChildren.append(node);
        named.append(node);
        last = node;
    }
    if (named.isEmpty())
    {
        mChildrenCache.remove(rName);
    }
    return last;
}

qint64 AbstractContainerTreeNode::CountNodesToCreate(const AbstractContainerXPath& rPath,
                                                     unsigned int startLevel) const
{
    const unsigned int levels = rPath.GetNumLevels();
    if (startLevel >= levels)
    {
        return 0;
    }
    // Below a node still to be made everything is made anew: what a level adds there does not
    // depend on the tree, and the sums from each level to the end are known in advance.
    std::vector<qint64> fresh(levels - startLevel + 1, 0);
    for (unsigned int level = levels; level-- > startLevel;)
    {
        qint64 here = 0;
        switch (KindOfLevel(rPath, level))
        {
        case NamedChildren:
            here = 1;
            break;
        case IndexedChild:
            here = qint64(rPath.LevelIndex(level)) + 1;
            if (here > kMaxCreatedRun)
            {
                // refused wherever the walk reaches it new
                here = kMaxCreatedNodes + 1;
            }
            break;
        default:
            // nothing is made at this level, so nothing below it either
            fresh[level - startLevel] = 0;
            continue;
        }
        fresh[level - startLevel] = qMin<qint64>(here + fresh[level + 1 - startLevel], kMaxCreatedNodes + 1);
    }

    qint64 total = 0;
    struct Pending
    {
        const AbstractContainerTreeNode* node;
        unsigned int level;
    };
    std::vector<Pending> pending;
    pending.push_back({this, startLevel});
    while (!pending.empty() && total <= kMaxCreatedNodes)
    {
        const Pending current = pending.back();
        pending.pop_back();
        const AbstractContainerTreeNode* node = current.node;
        const unsigned int level = current.level;
        const bool last = level + 1 >= levels;
        switch (KindOfLevel(rPath, level))
        {
        case NoLevel:
            break;
        case AnyChild:
            if (!last)
            {
                for (const AbstractContainerTreeNode* child : node->mChildren)
                {
                    pending.push_back({child, level + 1});
                }
            }
            break;
        case NamedChildren:
        {
            const auto it = node->mChildrenCache.constFind(rPath.LevelName(level));
            if (it == node->mChildrenCache.constEnd() || it->isEmpty())
            {
                total += fresh[level - startLevel];
            }
            else if (!last)
            {
                for (const AbstractContainerTreeNode* child : *it)
                {
                    pending.push_back({child, level + 1});
                }
            }
            break;
        }
        case IndexedChild:
        {
            const int index = rPath.LevelIndex(level);
            const auto it = node->mChildrenCache.constFind(rPath.LevelName(level));
            const qsizetype count = it == node->mChildrenCache.constEnd() ? 0 : it->size();
            if (index < count)
            {
                if (!last)
                {
                    pending.push_back({it->at(index), level + 1});
                }
            }
            else
            {
                const qint64 run = qint64(index) - count + 1;
                if (run > kMaxCreatedRun)
                {
                    return -1;
                }
                total += run + fresh[level + 1 - startLevel];
            }
            break;
        }
        }
    }
    return total > kMaxCreatedNodes ? -1 : total;
}

void AbstractContainerTreeNode::CollectMatches(const AbstractContainerXPath& rPath, unsigned int level,
                                               bool create, MatchList& rMatches)
{
    rMatches.clear();
    switch (KindOfLevel(rPath, level))
    {
    case NoLevel:
        // an empty level, a level beyond the path or the empty path: nothing
        break;
    case AnyChild:
        rMatches.reserve(mChildren.size());
        for (AbstractContainerTreeNode* child : mChildren)
        {
            rMatches.push_back({child, child->mIndexInName});
        }
        break;
    case NamedChildren:
    {
        const QString& name = rPath.LevelName(level);
        const auto it = mChildrenCache.constFind(name);
        if (it != mChildrenCache.constEnd() && !it->isEmpty())
        {
            rMatches.reserve(it->size());
            for (AbstractContainerTreeNode* child : *it)
            {
                rMatches.push_back({child, child->mIndexInName});
            }
        }
        else if (create)
        {
            if (AbstractContainerTreeNode* node = AppendUpToIndex(name, 0))
            {
                rMatches.push_back({node, 0});
            }
        }
        break;
    }
    case IndexedChild:
    {
        const QString& name = rPath.LevelName(level);
        const int index = rPath.LevelIndex(level);
        const auto it = mChildrenCache.constFind(name);
        const qsizetype count = it == mChildrenCache.constEnd() ? 0 : it->size();
        if (index < count)
        {
            rMatches.push_back({it->at(index), index});
        }
        else if (create)
        {
            if (AbstractContainerTreeNode* node = AppendUpToIndex(name, index))
            {
                rMatches.push_back({node, index});
            }
        }
        break;
    }
    }
}

bool AbstractContainerTreeNode::Resolve(const AbstractContainerXPath& rPath, unsigned int startLevel,
                                        bool create, ResultMap* pResult, AbstractContainerAtom*& rpAtom,
                                        bool* pCreated)
{
    const unsigned int levels = rPath.GetNumLevels();
    if (startLevel >= levels)
    {
        return true;
    }
    if (create)
    {
        const qint64 toCreate = CountNodesToCreate(rPath, startLevel);
        if (toCreate < 0)
        {
            return false;
        }
        if (toCreate > 0 && pCreated)
        {
            *pCreated = true;
        }
    }

    struct Frame
    {
        AbstractContainerTreeNode* node;
        unsigned int level;
        MatchList matches;
        qsizetype next;
        qsizetype keyLength;
    };
    // the key of the node being visited, grown and cut back with the depth; levels above the
    // start as the path gives them; only kept when there is a result map to fill
    QString key;
    for (unsigned int level = 0; pResult && level < startLevel; ++level)
    {
        key += QLatin1Char('/');
        AbstractContainerXPath::AppendCanonicalLevel(key, rPath.LevelName(level), rPath.LevelIndex(level));
    }
    std::vector<Frame> frames;
    frames.push_back({this, startLevel, {}, 0, key.size()});
    frames.back().node->CollectMatches(rPath, startLevel, create, frames.back().matches);
    while (!frames.empty())
    {
        Frame& frame = frames.back();
        const bool last = frame.level + 1 >= levels;
        if (frame.next == 0 && rpAtom && frame.matches.size() > 1)
        {
            // while the atom is not handed over, matches are visited in the plain text order of
            // their match keys ("a[10]" before "a[2]"), which decides the node that takes it
            std::stable_sort(frame.matches.begin(), frame.matches.end(),
                             [](const Match& rLeft, const Match& rRight) {
                                 return MatchKey(rLeft.node->mName, rLeft.index) <
                                        MatchKey(rRight.node->mName, rRight.index);
                             });
        }
        if (frame.next == 0 && last && rpAtom && !frame.matches.empty())
        {
            frame.matches.front().node->SetAtom(rpAtom);
            rpAtom = nullptr;
        }
        if (frame.next >= frame.matches.size())
        {
            frames.pop_back();
            continue;
        }
        const Match match = frame.matches[frame.next++];
        if (pResult)
        {
            key.truncate(frame.keyLength);
            key += QLatin1Char('/');
            AbstractContainerXPath::AppendCanonicalLevel(key, match.node->mName, match.index);
        }
        if (last)
        {
            if (pResult)
            {
                pResult->insert(key, match.node);
            }
            continue;
        }
        const unsigned int next = frame.level + 1;
        // frame is not used past this point: the push may move it
        frames.push_back({match.node, next, {}, 0, key.size()});
        frames.back().node->CollectMatches(rPath, next, create, frames.back().matches);
    }
    return true;
}

void AbstractContainerTreeNode::Traverse(const AbstractContainerXPath& rPath, unsigned int level,
                                         ResultMap* pResult, bool create, AbstractContainerAtom*& rpAtom)
{
    Resolve(rPath, level, create, pResult, rpAtom, nullptr);
}

void AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult)
{
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, 0, true, &rResult, noAtom, nullptr);
}

bool AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult, bool& rCreated)
{
    AbstractContainerAtom* noAtom = nullptr;
    rCreated = false;
    Resolve(rPath, 0, true, &rResult, noAtom, &rCreated);
    return rCreated;
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath)
{
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, 0, true, nullptr, noAtom, nullptr);
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath, unsigned int level)
{
    // The same walk from the given level: a name makes one node when none bears it, an index
    // makes its namesakes up to it, "*" makes nothing and a negative index addresses nothing.
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, level, true, nullptr, noAtom, nullptr);
}

bool AbstractContainerTreeNode::SetAtomsFromXPath(const AbstractContainerXPath& rPath,
                                                  AbstractContainerAtom* pAtom)
{
    if (rPath.GetNumLevels() == 0)
    {
        return false;
    }
    Resolve(rPath, 0, true, nullptr, pAtom, nullptr);
    return true;
}

void AbstractContainerTreeNode::FindNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                       ResultMap& rResult) const
{
    FindNodesMatchingXPath(rPath, 0, rResult);
}

void AbstractContainerTreeNode::FindNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                       unsigned int level, ResultMap& rResult) const
{
    // the finding walk changes nothing
    AbstractContainerAtom* noAtom = nullptr;
    const_cast<AbstractContainerTreeNode*>(this)->Resolve(rPath, level, false, &rResult, noAtom, nullptr);
}

void AbstractContainerTreeNode::FindAllNodes(ResultMap& rResult) const
{
    FindAllNodes(AbstractContainerXPath(), rResult);
}

void AbstractContainerTreeNode::FindAllNodes(const AbstractContainerXPath& rPrefix, ResultMap& rResult) const
{
    if (rPrefix.GetNumLevels() > 0)
    {
        rResult.insert(rPrefix.ToString(), const_cast<AbstractContainerTreeNode*>(this));
    }
    for (const QString& name : GetUniqueChildrenNames())
    {
        const NodeList named = mChildrenCache.value(name);
        for (qsizetype k = 0; k < named.size(); ++k)
        {
            AbstractContainerXPath path(rPrefix);
            path.AddLevelName(named.size() == 1 ? name : MatchKey(name, k));
            named.at(k)->FindAllNodes(path, rResult);
        }
    }
}

bool AbstractContainerTreeNode::RemoveNodes(const AbstractContainerXPath& rPath)
{
    ResultMap addressed;
    FindNodesMatchingXPath(rPath, 0, addressed);
    for (AbstractContainerTreeNode* node : addressed)
    {
        if (!Remove(node))
        {
            return false;
        }
    }
    return true;
}

QString AbstractContainerTreeNode::GetCanonicalPath() const
{
    // The same text as GetXPath().ToString(), without building and parsing levels: atoms ask for
    // it on every change, so it is kept until children change anywhere and otherwise written
    // straight into a string of the right length.
    const quint64 layout = gLayout.load(std::memory_order_relaxed);
    if (mPathLayout == layout)
    {
        return mPathText;
    }
    mPathText = BuildCanonicalPath();
    mPathLayout = layout;
    return mPathText;
}

QString AbstractContainerTreeNode::BuildCanonicalPath() const
{
    QVarLengthArray<const AbstractContainerTreeNode*, 16> chain;
    qsizetype length = 0;
    for (const AbstractContainerTreeNode* node = this; node->mpParent; node = node->mpParent)
    {
        if (!node->mPlainName)
        {
            return GetXPath().ToString();
        }
        chain.append(node);
        // "/", the name, "[", ten digits and "]"
        length += node->mName.size() + 13;
    }
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = chain.size(); i-- > 0;)
    {
        const AbstractContainerTreeNode* node = chain[i];
        *out++ = QLatin1Char('/');
        std::copy(node->mName.cbegin(), node->mName.cend(), out);
        out += node->mName.size();
        *out++ = QLatin1Char('[');
        // an index among namesakes is never negative and has at most ten digits
        quint32 index = quint32(node->mIndexInName);
        for (int digit = 9; digit >= 0; --digit)
        {
            out[digit] = QLatin1Char(char('0' + index % 10));
            index /= 10;
        }
        out += 10;
        *out++ = QLatin1Char(']');
    }
    return text;
}

AbstractContainerXPath AbstractContainerTreeNode::GetXPath() const
{
    AbstractContainerXPath path;
    const AbstractContainerTreeNode* node = this;
    while (node->mpParent)
    {
        path.PrependLevelName(MatchKey(node->mName, node->mIndexInName));
        node = node->mpParent;
    }
    return path;
}

} // namespace VyxCore
