#include "vyxcore/container/AbstractContainerTreeNode.h"

#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/container/AbstractContainerAtom.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <mutex>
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
std::atomic<quint64> gStructure{1};

void StructureChanged()
{
    gStructure.fetch_add(1, std::memory_order_relaxed);
}

// The serials of the nodes that exist. Nodes of different containers may live on different
// threads, hence the lock.
struct LiveNodes
{
    std::mutex mutex;
    QSet<quint64> serials;
};

LiveNodes& Live()
{
    static LiveNodes live;
    return live;
}

// Atoms ask for their path several times on every change. A node keeps its own path text when it
// is short, no larger than the node itself, so what reads leave behind stays in proportion to the
// tree; beyond that only the last text written is kept, one per thread, up to kKeptPathText.
const qsizetype kKeptNodePathText = 128;
const qsizetype kKeptPathText = 1024;

// set once the thread's kept text is gone, for nodes destroyed after it at the thread's end
thread_local bool tLastPathGone = false;

struct LastPath
{
    ~LastPath() { tLastPathGone = true; }
    quint64 serial = 0;
    quint64 structure = 0;
    QString text;
};

// Null at the thread's end. Nodes of different containers may live on different threads.
LastPath* KeptLastPath()
{
    thread_local LastPath last;
    return tLastPathGone ? nullptr : &last;
}

// Plain text order of "name" followed by a short suffix, for two such texts, without writing
// them: names of one run of namesakes share their text and are compared by suffix alone.
int CompareLevelTexts(const QString& rLeftName, QStringView leftSuffix, const QString& rRightName,
                      QStringView rightSuffix)
{
    if (rLeftName.isSharedWith(rRightName) && rLeftName.size() == rRightName.size())
    {
        return leftSuffix.compare(rightSuffix);
    }
    const qsizetype leftSize = rLeftName.size() + leftSuffix.size();
    const qsizetype rightSize = rRightName.size() + rightSuffix.size();
    const qsizetype common = qMin(leftSize, rightSize);
    for (qsizetype i = 0; i < common; ++i)
    {
        const char16_t left =
            i < rLeftName.size() ? rLeftName.at(i).unicode() : leftSuffix.at(i - rLeftName.size()).unicode();
        const char16_t right = i < rRightName.size() ? rRightName.at(i).unicode()
                                                     : rightSuffix.at(i - rRightName.size()).unicode();
        if (left != right)
        {
            return left < right ? -1 : 1;
        }
    }
    return leftSize == rightSize ? 0 : (leftSize < rightSize ? -1 : 1);
}

// "[", the index padded to ten digits or in plain decimal, "]"; nothing for index -1; and a "/"
// when asked for. Returns the length written.
qsizetype LevelSuffix(int index, bool padded, bool slash, char16_t* pOut)
{
    qsizetype length = 0;
    if (index >= 0)
    {
        char16_t digits[10];
        int count = 0;
        quint32 rest = quint32(index);
        do
        {
            digits[count++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        pOut[length++] = u'[';
        for (int pad = count; padded && pad < 10; ++pad)
        {
            pOut[length++] = u'0';
        }
        while (count > 0)
        {
            pOut[length++] = digits[--count];
        }
        pOut[length++] = u']';
    }
    if (slash)
    {
        pOut[length++] = u'/';
    }
    return length;
}

bool LevelTextLess(const QString& rLeftName, int leftIndex, bool leftSlash, const QString& rRightName,
                   int rightIndex, bool rightSlash, bool padded)
{
    char16_t left[16];
    char16_t right[16];
    const qsizetype leftLength = LevelSuffix(leftIndex, padded, leftSlash, left);
    const qsizetype rightLength = LevelSuffix(rightIndex, padded, rightSlash, right);
    return CompareLevelTexts(rLeftName, QStringView(left, leftLength), rRightName,
                             QStringView(right, rightLength)) < 0;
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
    : AbstractContainerTreeNode(rName, !rName.contains(QLatin1Char('[')) && !rName.contains(QLatin1Char('/')))
{
}

AbstractContainerTreeNode::AbstractContainerTreeNode(const QString& rName, bool plainName)
    : mName(rName), mpAtom(nullptr), mpParent(nullptr), mIndexInName(0), mSerial(gNextSerial++),
      mPlainName(plainName), mDoomed(false), mPathStructure(0)
{
    LiveNodes& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    live.serials.insert(mSerial);
}

quint64 AbstractContainerTreeNode::StructureCount()
{
    return gStructure.load(std::memory_order_relaxed);
}

AbstractContainerTreeNode::HeldNodes::HeldNodes(const NodeList& rNodes) : mStructure(StructureCount())
{
    mHeld.reserve(rNodes.size());
    for (AbstractContainerTreeNode* node : rNodes)
    {
        mHeld.append({node, node->mSerial});
    }
}

AbstractContainerTreeNode* AbstractContainerTreeNode::HeldNodes::At(qsizetype position) const
{
    const Held& held = mHeld[position];
    if (StructureCount() == mStructure)
    {
        return held.node;
    }
    LiveNodes& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    return live.serials.contains(held.serial) ? held.node : nullptr;
}

AbstractContainerTreeNode::~AbstractContainerTreeNode()
{
    StructureChanged();
    {
        LiveNodes& live = Live();
        const std::lock_guard<std::mutex> lock(live.mutex);
        live.serials.remove(mSerial);
    }
    // Everything below is unlinked before anything is destroyed: an atom's destructor may ask
    // the model for its path or change the tree, and then finds neither itself nor a node that is
    // half gone. The subtree goes without recursion, so a tree of any depth can be destroyed.
    NodeList below;
    std::vector<AbstractContainerAtom*> atoms;
    auto unlink = [&](AbstractContainerTreeNode* node)
    {
        if (node->mpAtom)
        {
            node->mpAtom->SetTreeNode(nullptr);
            atoms.push_back(node->mpAtom);
            node->mpAtom = nullptr;
        }
        for (AbstractContainerTreeNode* child : std::as_const(node->mChildren))
        {
            child->mpParent = nullptr;
            below.append(child);
        }
        node->mChildren.clear();
        node->mChildrenCache.clear();
    };
    unlink(this);
    for (qsizetype i = 0; i < below.size(); ++i)
    {
        unlink(below.at(i));
    }
    for (AbstractContainerAtom* atom : atoms)
    {
        delete atom;
    }
    // each holds nothing any more
    for (AbstractContainerTreeNode* node : std::as_const(below))
    {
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
    delete ExchangeAtom(pAtom);
}

AbstractContainerAtom* AbstractContainerTreeNode::ExchangeAtom(AbstractContainerAtom* pAtom)
{
    if (pAtom == mpAtom)
    {
        // the node keeps what it holds instead of deleting it under the caller
        return nullptr;
    }
    // the old atom leaves the tree before its destructor can run
    AbstractContainerAtom* old = mpAtom;
    if (old)
    {
        old->SetTreeNode(nullptr);
    }
    mpAtom = pAtom;
    if (mpAtom)
    {
        mpAtom->SetTreeNode(this);
    }
    return old;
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
    StructureChanged();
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
        StructureChanged();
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
    StructureChanged();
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
        child->mpParent = nullptr;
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
    // the caller's pointer is cleared before any destructor runs
    AbstractContainerTreeNode* node = rpNode;
    rpNode = nullptr;
    AbstractContainerTreeNode* parent = node->mpParent;
    const qsizetype position = parent ? parent->mChildren.indexOf(node) : -1;
    if (position >= 0)
    {
        parent->RemoveChildAndAtoms(int(position));
    }
    else
    {
        delete node;
    }
    return true;
}

QString AbstractContainerTreeNode::DumpTree(const AbstractContainerTreeNode* pNode, const QString& rIndent)
{
    QString text;
    if (!pNode || !Dump(pNode, rIndent, false, text))
    {
        return QString();
    }
    return text;
}

QString AbstractContainerTreeNode::ToString(const QString& rIndent) const
{
    QString text;
    return Dump(this, rIndent, true, text) ? text : QString();
}

bool AbstractContainerTreeNode::Dump(const AbstractContainerTreeNode* pNode, const QString& rIndent,
                                     bool withSelf, QString& rText)
{
    // withSelf: ToString's form, '"name" = value [' ... ']' with two blanks per level; otherwise
    // DumpTree's, 'name[index] = value' with a tab per level and without the node itself
    const QString step = withSelf ? QStringLiteral("  ") : QStringLiteral("\t");
    QString indent = rIndent;
    auto enter = [&](const AbstractContainerTreeNode* node)
    {
        rText += indent;
        if (withSelf)
        {
            rText += QLatin1Char('"');
            rText += node->mName;
            rText += QLatin1String("\" = ");
            rText += node->mpAtom ? FirstValueText(node->mpAtom) : QStringLiteral("?");
            rText += node->mChildren.isEmpty() ? QStringLiteral("\n") : QStringLiteral(" [\n");
            return;
        }
        rText += node->mName;
        rText += QLatin1Char('[');
        rText += QString::number(node->mIndexInName);
        rText += QLatin1Char(']');
        if (node->mpAtom)
        {
            rText += QLatin1String(" = ");
            rText += FirstValueText(node->mpAtom);
        }
        rText += QLatin1Char('\n');
    };
    struct Frame
    {
        const AbstractContainerTreeNode* node;
        qsizetype next;
    };
    std::vector<Frame> frames;
    if (withSelf)
    {
        enter(pNode);
        if (pNode->mChildren.isEmpty())
        {
            return true;
        }
    }
    frames.push_back({pNode, 0});
    if (withSelf)
    {
        indent += step;
    }
    while (!frames.empty())
    {
        if (rText.size() > kMaxAnswerText)
        {
            return false;
        }
        Frame& frame = frames.back();
        if (frame.next >= frame.node->mChildren.size())
        {
            frames.pop_back();
            if (withSelf || !frames.empty())
            {
                indent.chop(step.size());
            }
            if (withSelf)
            {
                rText += indent;
                rText += QLatin1String("]\n");
            }
            continue;
        }
        const AbstractContainerTreeNode* child = frame.node->mChildren.at(frame.next++);
        enter(child);
        if (!child->mChildren.isEmpty())
        {
            // frame is not used past this point: the push may move it
            frames.push_back({child, 0});
            indent += step;
        }
    }
    return rText.size() <= kMaxAnswerText;
}

AbstractContainerTreeNode* AbstractContainerTreeNode::AppendUpToIndex(const QString& rName, int index)
{
    StructureChanged();
    NodeList& named = mChildrenCache[rName];
    AbstractContainerTreeNode* last = nullptr;
    // the name is read once for every node made
    const bool plain = !rName.contains(QLatin1Char('[')) && !rName.contains(QLatin1Char('/'));
    for (qsizetype i = named.size(); i <= index; ++i)
    {
        AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(rName, plain);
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

AbstractContainerTreeNode::Reach AbstractContainerTreeNode::ReachOf(const AbstractContainerXPath& rPath,
                                                                    unsigned int level) const
{
    Reach reach = {KindOfLevel(rPath, level), nullptr, 0};
    if (reach.kind != NamedChildren && reach.kind != IndexedChild)
    {
        return reach;
    }
    const auto it = mChildrenCache.constFind(rPath.LevelName(level));
    if (it != mChildrenCache.constEnd() && !it->isEmpty())
    {
        reach.named = &*it;
    }
    const qsizetype count = reach.named ? reach.named->size() : 0;
    if (reach.kind == NamedChildren)
    {
        reach.missing = count == 0 ? 1 : 0;
    }
    else
    {
        const int index = rPath.LevelIndex(level);
        reach.missing = index < count ? 0 : qint64(index) - count + 1;
    }
    return reach;
}

void AbstractContainerTreeNode::ListReached(const Reach& rReach, const AbstractContainerXPath& rPath,
                                            unsigned int level, MatchList& rMatches) const
{
    switch (rReach.kind)
    {
    case AnyChild:
        rMatches.reserve(mChildren.size());
        for (AbstractContainerTreeNode* child : mChildren)
        {
            rMatches.push_back({child, child->mIndexInName});
        }
        break;
    case NamedChildren:
        if (rReach.named)
        {
            rMatches.reserve(rReach.named->size());
            for (AbstractContainerTreeNode* child : *rReach.named)
            {
                rMatches.push_back({child, child->mIndexInName});
            }
        }
        break;
    case IndexedChild:
        if (rReach.missing == 0)
        {
            const int index = rPath.LevelIndex(level);
            rMatches.push_back({rReach.named->at(index), index});
        }
        break;
    default:
        // an empty level, a level beyond the path or the empty path: nothing
        break;
    }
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
    MatchList reached;
    while (!pending.empty() && total <= kMaxCreatedNodes)
    {
        const Pending current = pending.back();
        pending.pop_back();
        const Reach reach = current.node->ReachOf(rPath, current.level);
        if (reach.missing > 0)
        {
            if (reach.missing > kMaxCreatedRun)
            {
                return -1;
            }
            total += reach.missing + fresh[current.level + 1 - startLevel];
            continue;
        }
        if (current.level + 1 >= levels)
        {
            continue;
        }
        reached.clear();
        current.node->ListReached(reach, rPath, current.level, reached);
        for (const Match& match : reached)
        {
            pending.push_back({match.node, current.level + 1});
        }
    }
    return total > kMaxCreatedNodes ? -1 : total;
}

void AbstractContainerTreeNode::CollectMatches(const AbstractContainerXPath& rPath, unsigned int level,
                                               bool create, MatchList& rMatches)
{
    rMatches.clear();
    const Reach reach = ReachOf(rPath, level);
    if (reach.missing == 0)
    {
        ListReached(reach, rPath, level, rMatches);
    }
    else if (create)
    {
        const int index = reach.kind == IndexedChild ? rPath.LevelIndex(level) : 0;
        if (AbstractContainerTreeNode* node = AppendUpToIndex(rPath.LevelName(level), index))
        {
            rMatches.push_back({node, index});
        }
    }
}

bool AbstractContainerTreeNode::Resolve(const AbstractContainerXPath& rPath, unsigned int startLevel,
                                        bool create, ResultMap* pResult, NodeList* pNodes, qint64* pKeyText,
                                        AbstractContainerAtom*& rpAtom, bool* pCreated,
                                        AbstractContainerAtom** ppDisplaced)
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
        qint64 keyLength;
    };
    // the key of the node being visited, grown and cut back with the depth; levels above the
    // start as the path gives them; only written when there is a result map to fill, otherwise
    // only its length is followed
    QString key;
    qint64 keyLength = 0;
    for (unsigned int level = 0; level < startLevel; ++level)
    {
        keyLength += 1 + rPath.LevelName(level).size() + (rPath.LevelIndex(level) == -1 ? 0 : 12);
        if (pResult)
        {
            key += QLatin1Char('/');
            AbstractContainerXPath::AppendCanonicalLevel(key, rPath.LevelName(level),
                                                         rPath.LevelIndex(level));
        }
    }
    AbstractContainerAtom* displaced = nullptr;
    std::vector<Frame> frames;
    frames.push_back({this, startLevel, {}, 0, keyLength});
    frames.back().node->CollectMatches(rPath, startLevel, create, frames.back().matches);
    while (!frames.empty())
    {
        Frame& frame = frames.back();
        const bool last = frame.level + 1 >= levels;
        if (frame.next == 0 && frame.matches.size() > 1)
        {
            if (rpAtom)
            {
                // while the atom is not handed over, matches are visited in the plain text order
                // of their match keys ("a[10]" before "a[2]"), which decides the node that takes it
                auto matchKeyLess = [](const Match& rLeft, const Match& rRight)
                {
                    return LevelTextLess(rLeft.node->mName, rLeft.index, false, rRight.node->mName,
                                         rRight.index, false, false);
                };
                std::stable_sort(frame.matches.begin(), frame.matches.end(), matchKeyLess);
            }
            else if (pNodes)
            {
                // "*" reaches children in their order; the list is in the order of the keys
                auto keyLess = [](const Match& rLeft, const Match& rRight)
                {
                    return LevelTextLess(rLeft.node->mName, rLeft.index, false, rRight.node->mName,
                                         rRight.index, false, true);
                };
                if (!std::is_sorted(frame.matches.begin(), frame.matches.end(), keyLess))
                {
                    std::stable_sort(frame.matches.begin(), frame.matches.end(), keyLess);
                }
            }
        }
        if (frame.next == 0 && last && rpAtom && !frame.matches.empty())
        {
            // the atom it replaces is destroyed after the walk, which its destructor might upset
            displaced = frame.matches.front().node->ExchangeAtom(rpAtom);
            rpAtom = nullptr;
        }
        if (frame.next >= frame.matches.size())
        {
            frames.pop_back();
            continue;
        }
        const Match match = frame.matches[frame.next++];
        const qint64 matchKeyLength = frame.keyLength + 13 + match.node->mName.size();
        if (pResult)
        {
            key.truncate(qsizetype(frame.keyLength));
            key += QLatin1Char('/');
            AbstractContainerXPath::AppendCanonicalLevel(key, match.node->mName, match.index);
        }
        if (last)
        {
            if (pResult)
            {
                pResult->insert(key, match.node);
            }
            if (pNodes)
            {
                pNodes->append(match.node);
                *pKeyText += matchKeyLength;
            }
            continue;
        }
        const unsigned int next = frame.level + 1;
        // frame is not used past this point: the push may move it
        frames.push_back({match.node, next, {}, 0, matchKeyLength});
        frames.back().node->CollectMatches(rPath, next, create, frames.back().matches);
    }
    if (ppDisplaced)
    {
        *ppDisplaced = displaced;
    }
    else
    {
        delete displaced;
    }
    return true;
}

void AbstractContainerTreeNode::Traverse(const AbstractContainerXPath& rPath, unsigned int level,
                                         ResultMap* pResult, bool create, AbstractContainerAtom*& rpAtom)
{
    Resolve(rPath, level, create, pResult, nullptr, nullptr, rpAtom, nullptr);
}

void AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult)
{
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, 0, true, &rResult, nullptr, nullptr, noAtom, nullptr);
}

bool AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult, bool& rCreated)
{
    AbstractContainerAtom* noAtom = nullptr;
    rCreated = false;
    Resolve(rPath, 0, true, &rResult, nullptr, nullptr, noAtom, &rCreated);
    return rCreated;
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath)
{
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, 0, true, nullptr, nullptr, nullptr, noAtom, nullptr);
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath, unsigned int level)
{
    // The same walk from the given level: a name makes one node when none bears it, an index
    // makes its namesakes up to it, "*" makes nothing and a negative index addresses nothing.
    AbstractContainerAtom* noAtom = nullptr;
    Resolve(rPath, level, true, nullptr, nullptr, nullptr, noAtom, nullptr);
}

bool AbstractContainerTreeNode::SetAtomsFromXPath(const AbstractContainerXPath& rPath,
                                                  AbstractContainerAtom* pAtom)
{
    AbstractContainerAtom* displaced = nullptr;
    const bool placed = SetAtomsFromXPath(rPath, pAtom, displaced);
    delete displaced;
    return placed;
}

bool AbstractContainerTreeNode::SetAtomsFromXPath(const AbstractContainerXPath& rPath,
                                                  AbstractContainerAtom* pAtom,
                                                  AbstractContainerAtom*& rpDisplaced)
{
    rpDisplaced = nullptr;
    if (rPath.GetNumLevels() == 0)
    {
        return false;
    }
    Resolve(rPath, 0, true, nullptr, nullptr, nullptr, pAtom, nullptr, &rpDisplaced);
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
    const_cast<AbstractContainerTreeNode*>(this)->Resolve(rPath, level, false, &rResult, nullptr, nullptr,
                                                          noAtom, nullptr);
}

bool AbstractContainerTreeNode::Collect(const AbstractContainerXPath& rPath, bool create, NodeList& rNodes,
                                        qint64& rKeyText, bool& rCreated)
{
    rNodes.clear();
    rKeyText = 0;
    rCreated = false;
    AbstractContainerAtom* noAtom = nullptr;
    return Resolve(rPath, 0, create, nullptr, &rNodes, &rKeyText, noAtom, &rCreated);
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

bool AbstractContainerTreeNode::CollectAll(NodeList& rNodes, qint64& rKeyText, QStringList* pKeys) const
{
    // FindAllNodes keys give a level an index only where the name is shared. Their text order is
    // not always depth first ("/a", "/a-1", "/a/b"), so each child comes twice among its
    // siblings: itself under its level text and its subtree under that text and "/".
    struct Item
    {
        const AbstractContainerTreeNode* node;
        int index;
        bool subtree;
    };
    auto itemLess = [](const Item& rLeft, const Item& rRight)
    {
        return LevelTextLess(rLeft.node->mName, rLeft.index, rLeft.subtree, rRight.node->mName, rRight.index,
                             rRight.subtree, true);
    };
    auto itemsOf = [&](const AbstractContainerTreeNode* node)
    {
        std::vector<Item> items;
        items.reserve(size_t(node->mChildren.size()) * 2);
        for (auto it = node->mChildrenCache.constBegin(); it != node->mChildrenCache.constEnd(); ++it)
        {
            const bool shared = it->size() > 1;
            for (const AbstractContainerTreeNode* child : *it)
            {
                const int index = shared ? child->mIndexInName : -1;
                items.push_back({child, index, false});
                if (!child->mChildren.isEmpty())
                {
                    items.push_back({child, index, true});
                }
            }
        }
        if (!std::is_sorted(items.begin(), items.end(), itemLess))
        {
            std::stable_sort(items.begin(), items.end(), itemLess);
        }
        return items;
    };
    struct Frame
    {
        std::vector<Item> items;
        size_t next;
        // key lengths of the node whose children these are: FindAllNodes form and canonical
        qint64 length;
        qint64 canonicalLength;
    };
    // two passes when keys are wanted: the first finds their length, so that nothing is written
    // when it is beyond the limit
    for (int pass = 0; pass < (pKeys ? 2 : 1); ++pass)
    {
        const bool write = pass == 1;
        rNodes.clear();
        rKeyText = 0;
        qint64 text = 0;
        QString key;
        std::vector<Frame> frames;
        frames.push_back({itemsOf(this), 0, 0, 0});
        while (!frames.empty())
        {
            Frame& frame = frames.back();
            if (frame.next >= frame.items.size())
            {
                frames.pop_back();
                continue;
            }
            const Item item = frame.items[frame.next++];
            const qint64 length = frame.length + 1 + item.node->mName.size() + (item.index >= 0 ? 12 : 0);
            const qint64 canonicalLength = frame.canonicalLength + 13 + item.node->mName.size();
            if (write)
            {
                key.truncate(qsizetype(frame.length));
                key += QLatin1Char('/');
                AbstractContainerXPath::AppendCanonicalLevel(key, item.node->mName, item.index);
            }
            if (item.subtree)
            {
                // frame is not used past this point: the push may move it
                frames.push_back({itemsOf(item.node), 0, length, canonicalLength});
                continue;
            }
            rNodes.append(const_cast<AbstractContainerTreeNode*>(item.node));
            rKeyText += canonicalLength;
            text += length;
            if (write)
            {
                pKeys->append(key);
            }
        }
        if (pKeys && !write && text > kMaxAnswerText)
        {
            return false;
        }
    }
    return true;
}

void AbstractContainerTreeNode::TakeChild(AbstractContainerTreeNode* pChild)
{
    // the child has as many namesakes in front of it as its index, so it is not found earlier
    qsizetype position = -1;
    for (qsizetype k = pChild->mIndexInName; k < mChildren.size(); ++k)
    {
        if (mChildren.at(k) == pChild)
        {
            position = k;
            break;
        }
    }
    if (position < 0)
    {
        position = mChildren.indexOf(pChild);
    }
    if (position >= 0)
    {
        mChildren.removeAt(position);
        CacheRemoved(pChild);
    }
}

void AbstractContainerTreeNode::RemoveAll(const NodeList& rNodes)
{
    NodeList doomed;
    for (AbstractContainerTreeNode* node : rNodes)
    {
        if (!node || node->mDoomed)
        {
            continue;
        }
        node->mDoomed = true;
        doomed.append(node);
    }
    // A few children of a long list are taken out one by one: the list and their namesakes
    // move up, which costs about a copy of the list. More of them, and each parent keeps the
    // rest of its children in order and numbers them again, once.
    NodeList parents;
    for (qsizetype first = 0; first < doomed.size();)
    {
        AbstractContainerTreeNode* parent = doomed.at(first)->mpParent;
        qsizetype end = first + 1;
        while (end < doomed.size() && doomed.at(end)->mpParent == parent)
        {
            ++end;
        }
        if (parent)
        {
            const qsizetype count = end - first;
            if (count <= kFewRemoved && count * kFewRemoved < parent->mChildren.size())
            {
                for (qsizetype k = first; k < end; ++k)
                {
                    parent->TakeChild(doomed.at(k));
                }
            }
            else if (parents.isEmpty() || parents.constLast() != parent)
            {
                parents.append(parent);
            }
        }
        first = end;
    }
    for (AbstractContainerTreeNode* parent : parents)
    {
        NodeList kept;
        kept.reserve(parent->mChildren.size());
        bool removed = false;
        for (AbstractContainerTreeNode* child : std::as_const(parent->mChildren))
        {
            if (child->mDoomed)
            {
                removed = true;
            }
            else
            {
                kept.append(child);
            }
        }
        if (removed)
        {
            parent->mChildren.swap(kept);
            parent->InitChildrenCache();
        }
    }
    // all of them are out of the tree before the first atom's destructor runs
    for (AbstractContainerTreeNode* node : std::as_const(doomed))
    {
        node->mpParent = nullptr;
    }
    for (AbstractContainerTreeNode* node : std::as_const(doomed))
    {
        delete node;
    }
}

bool AbstractContainerTreeNode::RemoveNodes(const AbstractContainerXPath& rPath)
{
    // the addressed nodes lie at one depth, so none is inside another's subtree
    NodeList addressed;
    qint64 keyText = 0;
    bool created = false;
    Collect(rPath, false, addressed, keyText, created);
    RemoveAll(addressed);
    return true;
}

QString AbstractContainerTreeNode::GetCanonicalPath() const
{
    // The same text as GetXPath().ToString(), without building and parsing levels: atoms ask for
    // it several times per change, so the last short one is kept until the structure changes
    // anywhere; any is written straight into a string of the right length.
    const quint64 structure = StructureCount();
    if (mPathStructure == structure)
    {
        return mPathText;
    }
    LastPath* last = KeptLastPath();
    if (last && last->serial == mSerial && last->structure == structure)
    {
        return last->text;
    }
    QString text = BuildCanonicalPath();
    if (text.size() <= kKeptNodePathText)
    {
        mPathText = text;
        mPathStructure = structure;
    }
    else if (last && text.size() <= kKeptPathText)
    {
        last->serial = mSerial;
        last->structure = structure;
        last->text = text;
    }
    return text;
}

QString AbstractContainerTreeNode::GetAllNodesKey() const
{
    QVarLengthArray<const AbstractContainerTreeNode*, 16> chain;
    for (const AbstractContainerTreeNode* node = this; node->mpParent; node = node->mpParent)
    {
        chain.append(node);
    }
    QString text;
    for (qsizetype i = chain.size(); i-- > 0;)
    {
        const AbstractContainerTreeNode* node = chain[i];
        text += QLatin1Char('/');
        AbstractContainerXPath::AppendCanonicalLevel(text, node->mName, node->GetKeyIndex());
    }
    return text;
}

qint64 AbstractContainerTreeNode::GetCanonicalPathLength() const
{
    qint64 length = 0;
    for (const AbstractContainerTreeNode* node = this; node->mpParent; node = node->mpParent)
    {
        // "/", the name, "[", ten digits and "]"
        length += node->mName.size() + 13;
    }
    return length;
}

int AbstractContainerTreeNode::GetKeyIndex() const
{
    if (!mpParent)
    {
        return -1;
    }
    const auto it = mpParent->mChildrenCache.constFind(mName);
    const bool shared = it != mpParent->mChildrenCache.constEnd() && it->size() > 1;
    return shared ? mIndexInName : -1;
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
