#include "vyxcore/container/AbstractContainerTreeNode.h"

#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/container/AbstractContainerAtom.h"

#include <QRegularExpression>
#include <QSet>

#include <new>

namespace VyxCore
{

namespace
{

const QString kWildcard = QStringLiteral("*");

QString MatchKey(const QString& rName, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(rName).arg(index);
}

QString FirstValueText(const AbstractContainerAtom* pAtom)
{
    return pAtom->GetState(CurrentState).first().toString();
}

} // namespace

AbstractContainerTreeNode::AbstractContainerTreeNode(const QString& rName)
    : mName(rName), mpAtom(nullptr), mpParent(nullptr)
{
}

AbstractContainerTreeNode::~AbstractContainerTreeNode()
{
    delete mpAtom;
    mpAtom = nullptr;
    // one pass instead of removing child by child: the result is the same, without rebuilding
    // the by-name index once per child
    const NodeList children = mChildren;
    mChildren.clear();
    mChildrenCache.clear();
    qDeleteAll(children);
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

int AbstractContainerTreeNode::CountChildren(const QString& rName) const
{
    const auto it = mChildrenCache.constFind(rName);
    return it == mChildrenCache.constEnd() ? 0 : int(it->size());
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
    if (position <= 0)
    {
        mChildren.prepend(pNode);
    }
    else if (position >= mChildren.size())
    {
        mChildren.append(pNode);
    }
    else
    {
        mChildren.insert(position, pNode);
    }
    InitChildrenCache();
    return true;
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
    mChildrenCache.clear();
    for (AbstractContainerTreeNode* child : mChildren)
    {
        mChildrenCache[child->mName].append(child);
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
        delete child;
    }
    InitChildrenCache();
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
        text += QStringLiteral("%1%2[%3]").arg(rIndent, child->mName).arg(counter);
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
    const int count = CountChildren(rName);
    if (index < count || index > kMaxCreatedIndex)
    {
        return nullptr;
    }
    AbstractContainerTreeNode* last = nullptr;
    for (int i = count; i <= index; ++i)
    {
        AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(rName);
        if (!node)
        {
            last = nullptr;
            break;
        }
        node->mpParent = this;
        mChildren.append(node);
        last = node;
    }
    InitChildrenCache();
    return last;
}

void AbstractContainerTreeNode::Traverse(const AbstractContainerXPath& rPath, unsigned int level,
                                         ResultMap* pResult, bool create, AbstractContainerAtom*& rpAtom)
{
    Walk(rPath, level, pResult, create, rpAtom, nullptr);
}

void AbstractContainerTreeNode::Walk(const AbstractContainerXPath& rPath, unsigned int level,
                                     ResultMap* pResult, bool create, AbstractContainerAtom*& rpAtom,
                                     bool* pCreated)
{
    const QString levelText = rPath.GetLevelName(level);
    const bool last = rPath.IsLastLevel(level);

    // match key to child and its index, in plain text order of the keys
    QMap<QString, QPair<AbstractContainerTreeNode*, int>> matches;
    if (levelText.isEmpty())
    {
        // an empty level, a level beyond the path or the empty path: nothing
    }
    else if (levelText == kWildcard)
    {
        QMap<QString, int> counters;
        for (AbstractContainerTreeNode* child : mChildren)
        {
            const int index = counters[child->mName]++;
            matches.insert(MatchKey(child->mName, index), qMakePair(child, index));
        }
    }
    else if (!levelText.contains(QLatin1Char('[')))
    {
        const NodeList named = mChildrenCache.value(levelText);
        if (named.isEmpty())
        {
            if (create)
            {
                if (AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(levelText))
                {
                    AppendChild(node);
                    if (pCreated)
                    {
                        *pCreated = true;
                    }
                    matches.insert(MatchKey(levelText, 0), qMakePair(node, 0));
                }
            }
        }
        else
        {
            for (qsizetype k = 0; k < named.size(); ++k)
            {
                matches.insert(MatchKey(levelText, k), qMakePair(named.at(k), int(k)));
            }
        }
    }
    else
    {
        const AbstractContainerXPath::LevelNameAndIndex nameAndIndex = rPath.GetLevelNameAndIndex(level);
        const QString& name = nameAndIndex.first;
        const int index = nameAndIndex.second;
        const int count = CountChildren(name);
        if (create && count <= index)
        {
            if (AbstractContainerTreeNode* node = AppendUpToIndex(name, index))
            {
                if (pCreated)
                {
                    *pCreated = true;
                }
                matches.insert(MatchKey(name, index), qMakePair(node, index));
            }
        }
        else if (index >= 0 && index < count)
        {
            matches.insert(MatchKey(name, index), qMakePair(mChildrenCache.value(name).at(index), index));
        }
    }

    if (last && rpAtom && !matches.isEmpty())
    {
        matches.first().first->SetAtom(rpAtom);
        rpAtom = nullptr;
    }

    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it)
    {
        AbstractContainerTreeNode* child = it.value().first;
        AbstractContainerXPath path(rPath);
        path.SetLevel(level, child->mName, it.value().second);
        if (last)
        {
            if (pResult)
            {
                pResult->insert(path.ToString(), child);
            }
        }
        else
        {
            child->Walk(path, level + 1, pResult, create, rpAtom, pCreated);
        }
    }
}

void AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult)
{
    AbstractContainerAtom* noAtom = nullptr;
    Traverse(rPath, 0, &rResult, true, noAtom);
}

bool AbstractContainerTreeNode::FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath,
                                                                ResultMap& rResult, bool& rCreated)
{
    AbstractContainerAtom* noAtom = nullptr;
    rCreated = false;
    Walk(rPath, 0, &rResult, true, noAtom, &rCreated);
    return rCreated;
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath)
{
    AbstractContainerAtom* noAtom = nullptr;
    Traverse(rPath, 0, nullptr, true, noAtom);
}

void AbstractContainerTreeNode::CreateEmptyTreeNodes(const AbstractContainerXPath& rPath, unsigned int level)
{
    const QString levelText = rPath.GetLevelName(level);
    if (levelText.isEmpty())
    {
        return;
    }
    const bool last = rPath.IsLastLevel(level);
    if (levelText == kWildcard)
    {
        if (!last)
        {
            for (AbstractContainerTreeNode* child : mChildren)
            {
                AbstractContainerXPath path(rPath);
                path.SetLevelName(level, child->mName);
                child->CreateEmptyTreeNodes(path, level + 1);
            }
        }
        return;
    }

    NodeList targets;
    static const QRegularExpression indexed(QStringLiteral("^(.*)\\[(\\d+)\\]$"));
    const QRegularExpressionMatch match = indexed.match(levelText);
    if (match.hasMatch())
    {
        const QString name = match.captured(1);
        bool ok = false;
        const int index = match.captured(2).toInt(&ok);
        const int count = CountChildren(name);
        if (ok && index < count)
        {
            targets.append(mChildrenCache.value(name).at(index));
        }
        else if (ok)
        {
            if (AbstractContainerTreeNode* node = AppendUpToIndex(name, index))
            {
                targets.append(node);
            }
        }
    }
    else if (levelText.contains(QLatin1Char('[')))
    {
        // a negative index addresses nothing, as in the other walks
        return;
    }
    else
    {
        targets = mChildrenCache.value(levelText);
        if (targets.isEmpty())
        {
            if (AbstractContainerTreeNode* node = new (std::nothrow) AbstractContainerTreeNode(levelText))
            {
                AppendChild(node);
                targets.append(node);
            }
        }
    }

    if (!last)
    {
        for (AbstractContainerTreeNode* target : targets)
        {
            target->CreateEmptyTreeNodes(rPath, level + 1);
        }
    }
}

bool AbstractContainerTreeNode::SetAtomsFromXPath(const AbstractContainerXPath& rPath,
                                                  AbstractContainerAtom* pAtom)
{
    if (rPath.GetNumLevels() == 0)
    {
        return false;
    }
    Traverse(rPath, 0, nullptr, true, pAtom);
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
    if (mChildren.isEmpty() || level >= rPath.GetNumLevels())
    {
        return;
    }
    const QString levelText = rPath.GetLevelName(level);
    if (levelText.isEmpty())
    {
        return;
    }
    const bool last = rPath.IsLastLevel(level);

    NodeList candidates;
    int fixedIndex = -1;
    if (levelText == kWildcard)
    {
        candidates = mChildren;
    }
    else if (!levelText.contains(QLatin1Char('[')))
    {
        candidates = mChildrenCache.value(levelText);
    }
    else
    {
        const AbstractContainerXPath::LevelNameAndIndex nameAndIndex = rPath.GetLevelNameAndIndex(level);
        const NodeList named = mChildrenCache.value(nameAndIndex.first);
        if (nameAndIndex.second >= 0 && nameAndIndex.second < named.size())
        {
            fixedIndex = nameAndIndex.second;
            candidates.append(named.at(fixedIndex));
        }
    }

    QMap<QString, int> counters;
    for (const AbstractContainerTreeNode* candidate : candidates)
    {
        const int index = fixedIndex >= 0 ? fixedIndex : counters[candidate->mName]++;
        AbstractContainerXPath path(rPath);
        path.SetLevel(level, candidate->mName, index);
        if (last)
        {
            rResult.insert(path.ToString(), const_cast<AbstractContainerTreeNode*>(candidate));
        }
        else
        {
            candidate->FindNodesMatchingXPath(path, level + 1, rResult);
        }
    }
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
    // the same text as GetXPath().ToString(), without building and parsing levels
    QList<const AbstractContainerTreeNode*> chain;
    for (const AbstractContainerTreeNode* node = this; node->mpParent; node = node->mpParent)
    {
        if (node->mName.contains(QLatin1Char('[')) || node->mName.contains(QLatin1Char('/')))
        {
            return GetXPath().ToString();
        }
        chain.prepend(node);
    }
    QString text;
    for (const AbstractContainerTreeNode* node : chain)
    {
        const NodeList named = node->mpParent->mChildrenCache.value(node->mName);
        text += QLatin1Char('/');
        AbstractContainerXPath::AppendCanonicalLevel(
            text, node->mName, int(named.indexOf(const_cast<AbstractContainerTreeNode*>(node))));
    }
    return text;
}

AbstractContainerXPath AbstractContainerTreeNode::GetXPath() const
{
    AbstractContainerXPath path;
    const AbstractContainerTreeNode* node = this;
    while (node->mpParent)
    {
        const NodeList named = node->mpParent->mChildrenCache.value(node->mName);
        path.PrependLevelName(
            MatchKey(node->mName, named.indexOf(const_cast<AbstractContainerTreeNode*>(node))));
        node = node->mpParent;
    }
    return path;
}

} // namespace VyxCore
