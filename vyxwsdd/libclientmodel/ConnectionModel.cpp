/*
 * Holds the discovered services as a flat Qt table of two columns, sorted by URL. Four containers
 * describe the same rows: the records, their URLs, their index keys, and a map from key to record
 * for finding equal entries quickly. Announcements, changes and removals come in as records, are
 * matched to rows, and go out both as Qt model notices and as service signals. Services of a
 * channel share an extra aggregate entry at their URL, which names the service holding the
 * channel. Views read everything through data(), whose texts, icons and group values are worked
 * out on each call.
 */
#include "vyxwsdd/libclientmodel/ConnectionModel.h"

#include <algorithm>

#include <QDomDocument>
#include <QMimeData>
#include <QMutexLocker>
#include <QPixmap>
#include <QUrl>

#include "zanderlin/source/unix_common/HostAddress.h"

namespace VyxWsdd
{

namespace
{
// The mutex must be recursive: the locking methods call one another, and a signal sent under the
// lock makes directly connected views call back into rowCount() and data() on the same thread.
typedef QMutexLocker<QRecursiveMutex> Locker;

const int ColumnCount = 2;

const char* const IconUnknown = ":/data/OstrelStyle/icon_discovery_unknown.png";
const char* const IconPlayout = ":/data/OstrelStyle/icon_discovery_ostrel_playout.png";
const char* const IconPlayoutActive = ":/data/OstrelStyle/icon_discovery_ostrel_playout_active.png";
const char* const IconPlayoutGroup = ":/data/OstrelStyle/icon_discovery_ostrel_playout_group.png";
const char* const IconCapture = ":/data/OstrelStyle/icon_discovery_ostrel_capture.png";
const char* const IconCaptureActive = ":/data/OstrelStyle/icon_discovery_ostrel_capture_active.png";
const char* const IconCaptureGroup = ":/data/OstrelStyle/icon_discovery_ostrel_capture_group.png";
const char* const IconTransfer = ":/data/OstrelStyle/icon_discovery_ostrel_transfer.png";
const char* const IconTransferActive = ":/data/OstrelStyle/icon_discovery_ostrel_transfer_active.png";
const char* const IconTransferGroup = ":/data/OstrelStyle/icon_discovery_ostrel_transfer_group.png";
const char* const IconTransform = ":/data/OstrelStyle/icon_discovery_ostrel_transform.png";
const char* const IconTransformActive = ":/data/OstrelStyle/icon_discovery_ostrel_transform_active.png";
const char* const IconTransformGroup = ":/data/OstrelStyle/icon_discovery_ostrel_transform_group.png";
const char* const IconBlocked = ":/data/OstrelStyle/icon_discovery_ostrel_blocked.png";
const char* const IconDornik = ":/data/OstrelStyle/icon_discovery_dornik.png";
const char* const IconMaintenance = ":/data/OstrelStyle/icon_discovery_maintenance.png";

// The Types values that a channel service hands on to the aggregate entry of its channel.
const VyxTypesMaster::eTypeNames ChannelValues[] = {
    VyxTypesMaster::eHardwareManufacturer, VyxTypesMaster::eHardwareName, VyxTypesMaster::eHardwareRevision,
    VyxTypesMaster::eSoftwareManufacturer, VyxTypesMaster::eSoftwareName, VyxTypesMaster::eSoftwareVersion,
    VyxTypesMaster::eDescriptionNumber};

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// AddSorted() gives this type to the entry it creates for a channel, which is how the lookups tell
// it from the services at the same URL.
bool IsAggregate(const WebServiceInfo& record)
{
    return record.GetServiceType() == WebServiceInfo::CHANNEL;
}

// Qt's own comparison works on UTF-16 code units, case-sensitively.
int CompareUrls(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

// The first member whose URL text the record's URL contains, or -1; the group must not be none.
int MatchingMember(const VyxCore::ChannelStateGroupInfo& group, const QString& url)
{
    const VyxCore::ChannelStateGroupInfo::Members& members = group.GetMembers();
    for (int i = 0; i < members.size(); ++i)
    {
        if (url.contains(members.at(i).GetUrlText(), Qt::CaseSensitive))
        {
            return i;
        }
    }
    return -1;
}

// Accepts a null record, so the group queries built on it need no check of their own.
bool InGroup(const WebServiceInfoPtr& record)
{
    return record && record->GetGroupInformation().GetType() != VyxCore::ChannelStateGroupInfo::GroupNone;
}
} // namespace

ConnectionModel::ConnectionModel(QObject* parent) : QAbstractItemModel(parent) {}

ConnectionModel::~ConnectionModel() = default;

QModelIndex ConnectionModel::index(int row, int column, const QModelIndex& parent) const
{
    // Both counts are 0 for a valid parent, so this also refuses children of a row and keeps the
    // table flat.
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
    {
        return QModelIndex();
    }
    return createIndex(row, column, quintptr(0));
}

QModelIndex ConnectionModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int ConnectionModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children; a count other than 0 here would make a tree view expand each row into
    // the whole list again.
    if (parent.isValid())
    {
        return 0;
    }
    Locker locker(&mMutex);
    return static_cast<int>(mEntries.size());
}

int ConnectionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// ---------------------------------------------------------------------------------------------
// Entries

void ConnectionModel::Insert(int row, WebServiceInfoPtr record)
{
    Locker locker(&mMutex);
    // no entry is ever null
    if (!record || row < 0 || row > mEntries.size())
    {
        return;
    }
    // Never against URL order: the lookups halve the list, and a record out of place would be
    // missed and listed twice.
    const QString url = record->GetUrl();
    // With the URLs a, b, b, c and a record at b, the allowed rows are 1 to 3: a wish for row 0
    // becomes 1, a wish for row 4 becomes 3.
    row = qBound(FirstRowOf(url), row, EndRowOf(url));
    // Views still count the old rows when this is called and the new ones at the end notice, so
    // the lists may change only between the two.
    beginInsertRows(QModelIndex(), row, row);
    StoreAt(row, record);
    endInsertRows();
}

// Tells the views only. SignalServiceRemoved is left to the callers, which know the record to
// report.
void ConnectionModel::Remove(int row)
{
    Locker locker(&mMutex);
    if (row < 0 || row >= mEntries.size())
    {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    EraseAt(row);
    endRemoveRows();
}

// Puts the entry of this row into the key map. The map holds plain pointers, which stay valid
// because mEntries holds the record until Unfile() has run. The keys come from mKeys, not from the
// record, so that Unfile() later meets the same keys even if the record was altered in between.
void ConnectionModel::File(int row)
{
    const WebServiceInfo* entry = mEntries.at(row).get();
    for (const std::string& key : mKeys.at(row))
    {
        mIndex[key].push_back(entry);
    }
}

// Undoes File(). It reads mEntries and mKeys at the row, so it has to run before either of them
// changes there.
void ConnectionModel::Unfile(int row)
{
    const WebServiceInfo* entry = mEntries.at(row).get();
    for (const std::string& key : mKeys.at(row))
    {
        const auto filed = mIndex.find(key);
        if (filed == mIndex.end())
        {
            continue;
        }
        std::vector<const WebServiceInfo*>& entries = filed->second;
        // Several entries can share a key, so only this one's pointer is taken out.
        const auto found = std::find(entries.begin(), entries.end(), entry);
        if (found != entries.end())
        {
            entries.erase(found);
        }
        // An empty list is dropped with its key, or the map would keep growing with the keys of
        // services long gone.
        if (entries.empty())
        {
            mIndex.erase(filed);
        }
    }
}

// The three lists share their row numbers and must grow together. File() comes last because it
// reads the new row.
void ConnectionModel::StoreAt(int row, const WebServiceInfoPtr& record)
{
    mEntries.insert(row, record);
    mUrls.insert(row, record->GetUrl());
    mKeys.insert(row, record->IndexKeys());
    File(row);
}

// Unfile() comes first, while the row's record and keys are still there; afterwards the map would
// be left with a dangling pointer.
void ConnectionModel::EraseAt(int row)
{
    Unfile(row);
    mEntries.removeAt(row);
    mUrls.removeAt(row);
    mKeys.removeAt(row);
}

// Puts another record in place of the one at this row and returns the row where it ends up, which
// differs if its URL no longer fits there. The record must not be passed as a reference into
// mEntries itself, because the move erases that element before storing it again.
int ConnectionModel::ReplaceAt(int row, const WebServiceInfoPtr& record)
{
    Unfile(row);
    mEntries[row] = record;
    mUrls[row] = record->GetUrl();
    mKeys[row] = record->IndexKeys();
    File(row);

    const QString url = record->GetUrl();
    // All other rows are in order already, so comparing with the two neighbours is enough. Equal
    // URLs count as in order.
    const bool inOrder = (row == 0 || CompareUrls(mUrls.at(row - 1), url) <= 0) &&
                         (row + 1 == mUrls.size() || CompareUrls(url, mUrls.at(row + 1)) <= 0);
    if (inOrder)
    {
        return row;
    }
    // Another URL: the entry moves behind the other entries of its new URL, where an addition
    // would go. Its place among the other rows, found by halving them:
    int target = 0;
    // The search runs over the other rows only, so a position at or behind the row is shifted by
    // one. If row 0 of a, c, e, g turns into f, the others are c, e, g: f is not below e, so
    // target becomes 2; f is below g, so it stays 2.
    for (int count = static_cast<int>(mUrls.size()) - 1; count > 0;)
    {
        const int step = count / 2;
        const int i = target + step;
        if (CompareUrls(url, mUrls.at(i < row ? i : i + 1)) >= 0)
        {
            target = i + 1;
            count -= step + 1;
        }
        else
        {
            count = step;
        }
    }
    // Qt counts the destination with the moved row still in its old place, hence the extra one
    // when moving down: target 2 from row 0 is announced as 3. Qt refuses a move onto the row
    // itself, but that case has already returned as in order.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), target >= row ? target + 1 : target);
    EraseAt(row);
    StoreAt(target, record);
    endMoveRows();
    return target;
}

// Together with EndRowOf() this gives the half-open range of rows at a URL. For a URL not listed
// both return the same row, the place where it would go, which may be the size of the list. The
// search uses mUrls, the order the rows were really stored in.
int ConnectionModel::FirstRowOf(const QString& url) const
{
    return static_cast<int>(std::lower_bound(mUrls.begin(), mUrls.end(), url,
                                             [](const QString& a, const QString& b)
                                             { return CompareUrls(a, b) < 0; }) -
                            mUrls.begin());
}

int ConnectionModel::EndRowOf(const QString& url) const
{
    return static_cast<int>(std::upper_bound(mUrls.begin(), mUrls.end(), url,
                                             [](const QString& a, const QString& b)
                                             { return CompareUrls(a, b) < 0; }) -
                            mUrls.begin());
}

// Finds this very object, not an equal one, and returns -1 if it is not listed. The pointer is
// dereferenced, so it must still be alive. Starting at its URL usually finds it within a few
// steps.
int ConnectionModel::RowOf(const WebServiceInfo* entry) const
{
    for (int row = FirstRowOf(entry->GetUrl()); row < mEntries.size(); ++row)
    {
        if (mEntries.at(row).get() == entry)
        {
            return row;
        }
    }
    // a URL changed in place since the entry was stored
    for (int row = 0; row < mEntries.size(); ++row)
    {
        if (mEntries.at(row).get() == entry)
        {
            return row;
        }
    }
    return -1;
}

// The first equal entry in row order, among the entries filed under the record's LookupKeys
// (every entry that it Equals is filed under one of them).
int ConnectionModel::FindEqual(const WebServiceInfo& record) const
{
    int first = -1;
    for (const std::string& key : record.LookupKeys())
    {
        const auto filed = mIndex.find(key);
        if (filed == mIndex.end())
        {
            continue;
        }
        for (const WebServiceInfo* entry : filed->second)
        {
            // Entries that are not equal can be filed under the same key, so the key only narrows
            // the search and Equals() decides.
            if (!record.Equals(*entry))
            {
                continue;
            }
            const int row = RowOf(entry);
            // Keys come in no row order and one entry can turn up under several of them, so the
            // smallest row is kept.
            if (row >= 0 && (first < 0 || row < first))
            {
                first = row;
            }
        }
    }
    return first;
}

// Looks for an entry that is configured, equal to the record and stored at exactly this URL;
// returns -1 if there is none.
int ConnectionModel::FindConfiguredAt(const WebServiceInfo& record, const QString& url) const
{
    const int end = EndRowOf(url);
    for (int i = FirstRowOf(url); i < end; ++i)
    {
        if (mEntries.at(i)->IsStatic() && record.Equals(*mEntries.at(i)))
        {
            return i;
        }
    }
    return -1;
}

// The aggregate shares the URL of its services, so only the rows at that URL are examined. Returns
// -1 if the channel has none.
int ConnectionModel::FindAggregate(const QString& url) const
{
    const int end = EndRowOf(url);
    for (int i = FirstRowOf(url); i < end; ++i)
    {
        if (IsAggregate(*mEntries.at(i)))
        {
            return i;
        }
    }
    return -1;
}

// Brings the aggregate in this row up to date with one of its services. withinChange is true when
// a listed service changed and false when one was announced; only a change may release the
// channel.
void ConnectionModel::MergeIntoChannel(int row, const WebServiceInfo& service, bool withinChange)
{
    const WebServiceInfoPtr aggregate = mEntries.at(row);
    // The aggregate is altered in place, so its earlier state has to be copied now for the signal
    // below.
    const WebServiceInfo before(*aggregate);

    aggregate->SetDisplayName(service.GetDisplayName());
    aggregate->SetHostName(service.GetHostName());
    for (VyxTypesMaster::eTypeNames name : ChannelValues)
    {
        aggregate->SetTypeValue(name, service.GetGenericType(VyxTypesMaster::mpTypeNames[name]));
    }
    aggregate->AddServiceTypeToList(service.GetServiceType());

    const std::string status = service.GetStatusName();
    // An active service holds the channel itself, so the aggregate names it. A blocked one passes
    // on the name of whoever blocks it.
    if (status == VyxTypesMaster::StatusToString(VyxTypesMaster::eStatusActive))
    {
        aggregate->SetStatusBlockedBy(service.GetServiceName());
    }
    else if (status == VyxTypesMaster::StatusToString(VyxTypesMaster::eStatusBlocked))
    {
        aggregate->SetStatusBlockedBy(service.GetStatusBlockedBy());
    }
    else if (withinChange)
    {
        // only when it named this service: another one may still hold the channel
        aggregate->RemoveType(std::string(VyxTypesMaster::mpTypeNames[VyxTypesMaster::eStatusBlockedBy]) +
                              VyxTypesMaster::mpKeyValueSeparator + service.GetServiceName());
    }

    emit SignalServiceChanged(before, *aggregate);
    // The URL is left alone here, so the row keeps its place and a change notice is enough.
    EmitRowChanged(row);
}

// Lists an announced record. Among the rows at its URL an aggregate takes the service in, and an
// entry of the same type is replaced. If nothing was replaced the record gets a row of its own,
// and a channel service that met no aggregate gets one created.
void ConnectionModel::AddSorted(WebServiceInfoPtr record)
{
    Locker locker(&mMutex);
    if (!record)
    {
        return;
    }
    const QString url = record->GetUrl();
    // Stands if no larger URL follows, which appends the record.
    int row = static_cast<int>(mEntries.size());
    int placedRow = -1;
    bool merged = false;
    // Smaller URLs are passed over: in URL order the walk starts behind them.
    for (int i = FirstRowOf(url); i < mEntries.size(); ++i)
    {
        const WebServiceInfoPtr entry = mEntries.at(i);
        const int order = CompareUrls(mUrls.at(i), url);
        // The first larger URL marks the place behind all equal ones. With a, b, c and a new type
        // at b, the walk starts at row 1 and stops at row 2, where the record is inserted.
        if (order > 0)
        {
            row = i;
            break;
        }
        if (order < 0)
        {
            continue;
        }
        // Merging does not count as placing: the service still needs a row of its own beside the
        // aggregate.
        if (IsAggregate(*entry) && record->IsChannelService())
        {
            MergeIntoChannel(i, *record, false);
            merged = true;
        }
        else if (entry->GetServiceType() == record->GetServiceType())
        {
            if (entry->IsStatic())
            {
                // Carries the configured mark over to the new record; without it the next removal
                // would delete an entry meant to stay listed.
                record->SetStatic(true);
            }
            // Sent before the replacement, with the listed record as the old state.
            emit SignalServiceChanged(*entry, *record);
            // The URL is the one already stored in this row, so the record cannot move and the
            // returned row is not needed.
            ReplaceAt(i, record);
            EmitRowChanged(i);
            // Only the first replaced row is remembered, since a new aggregate has to go in front
            // of it.
            if (placedRow < 0)
            {
                placedRow = i;
            }
        }
    }

    if (placedRow < 0)
    {
        Insert(row, record);
        emit SignalServiceAdded(*record);
        placedRow = row;
    }

    if (!merged && record->IsChannelService())
    {
        const WebServiceInfoPtr aggregate(new WebServiceInfo(*record));
        // The aggregate starts as a copy and so has the service's URL, which FindAggregate()
        // relies on. What belongs to the single service is then overwritten: its type, its status
        // and its name.
        aggregate->AddServiceTypeToList(record->GetServiceType());
        aggregate->SetServiceType(WebServiceInfo::CHANNEL);
        aggregate->SetStatus(VyxTypesMaster::eStatusNone, nullptr);
        aggregate->SetServiceName("Channel");
        // directly before the service it stands for
        Insert(placedRow, aggregate);
        emit SignalServiceAdded(*aggregate);
    }
}

// Applies a change to the entry equal to the new record. The old record serves only as the earlier
// state in the signal and may be null.
void ConnectionModel::Changed(WebServiceInfoPtr oldRecord, WebServiceInfoPtr newRecord)
{
    Locker locker(&mMutex);
    if (!newRecord)
    {
        return;
    }
    int row = FindEqual(*newRecord);
    if (row < 0)
    {
        // a record the repository stored without announcing it (resolved later)
        AddSorted(newRecord);
        return;
    }
    const QString url = newRecord->GetUrl();
    const int configured = FindConfiguredAt(*newRecord, url);
    if (configured >= 0)
    {
        // The server moved onto a configured entry's address: it ends as an announcement there
        // would, in that entry's row, and its own rows elsewhere go (configured ones stay, as
        // they do on removal).
        const WebServiceInfo* keep = mEntries.at(configured).get();
        // Runs backwards, because a removal shifts only the rows below it and those have been
        // visited. The reference to the entry is dead after Remove() and is not used again.
        for (int i = static_cast<int>(mEntries.size()) - 1; i >= 0; --i)
        {
            const WebServiceInfo& entry = *mEntries.at(i);
            if (&entry != keep && !entry.IsStatic() && mUrls.at(i) != url && newRecord->Equals(entry))
            {
                Remove(i);
            }
        }
        // Removals above the kept entry have shifted it, so its row is looked up again by
        // identity.
        row = RowOf(keep);
    }
    if (mEntries.at(row)->IsStatic() && mUrls.at(row) == url)
    {
        // a configured entry keeps its mark, as when the record is announced
        newRecord->SetStatic(true);
    }

    emit SignalServiceChanged(oldRecord ? *oldRecord : WebServiceInfo(), *newRecord);
    // A new URL can move the entry, so the notice has to name the row that ReplaceAt() returns.
    EmitRowChanged(ReplaceAt(row, newRecord));

    // Looked up only after the replacement, which may have shifted the aggregate's row too.
    const int aggregate = newRecord->IsChannelService() ? FindAggregate(newRecord->GetUrl()) : -1;
    if (aggregate >= 0)
    {
        MergeIntoChannel(aggregate, *newRecord, true);
    }
}

// Takes a service off the list, together with its part in the channel's aggregate. A configured
// one only loses its status.
void ConnectionModel::Remove(WebServiceInfoPtr record)
{
    Locker locker(&mMutex);
    if (!record)
    {
        return;
    }
    if (record->IsStatic())
    {
        // a configured service stays listed, only without a status
        const WebServiceInfoPtr before(new WebServiceInfo(*record));
        // The copy made above keeps the earlier status; without it the signal would show the same
        // state as old and new.
        record->SetStatus(VyxTypesMaster::eStatusNone, nullptr);
        Changed(before, record);
        return;
    }

    // Every equal entry goes. Removing the aggregate of a channel moves the rows below it, so the
    // search starts again from the top after each removal.
    for (int row = FindEqual(*record); row >= 0; row = FindEqual(*record))
    {
        // The listed entry finds the aggregate: a Bye's own record often carries no address.
        const WebServiceInfoPtr entry = mEntries.at(row);
        // The pointer held in entry keeps the record alive after its row is gone. Each round takes
        // out one equal entry, which is what ends the loop.
        Remove(row);
        emit SignalServiceRemoved(*record);
        if (record->IsChannelService())
        {
            RemoveServiceFromChannel(entry);
        }
    }
}

// Takes one service out of the aggregate at its URL, so the record needs its address. The
// aggregate stays while other services remain; after the last one it is removed, or, if
// configured, kept without a status.
void ConnectionModel::RemoveServiceFromChannel(WebServiceInfoPtr record)
{
    Locker locker(&mMutex);
    if (!record)
    {
        return;
    }
    const int row = FindAggregate(record->GetUrl());
    if (row < 0)
    {
        return;
    }

    const WebServiceInfoPtr aggregate = mEntries.at(row);
    const WebServiceInfo before(*aggregate);
    aggregate->RemoveServiceTypeFromList(record->GetServiceType());
    // The channel is released only if this service held it; the name of another holder has to
    // survive.
    if (aggregate->GetStatusBlockedBy() == record->GetServiceName())
    {
        aggregate->SetStatusBlockedBy(std::string());
    }

    if (!aggregate->GetServiceTypeList().isEmpty())
    {
        emit SignalServiceChanged(before, *aggregate);
        EmitRowChanged(row);
    }
    else if (!aggregate->IsStatic())
    {
        Remove(row);
        // The row is gone, but the local pointer still holds the record for the signal.
        emit SignalServiceRemoved(*aggregate);
    }
    else
    {
        const WebServiceInfoPtr copy(new WebServiceInfo(*aggregate));
        aggregate->SetStatus(VyxTypesMaster::eStatusNone, nullptr);
        // Passes the listed object itself as the new record. When it is found, ReplaceAt() files
        // it again under its present keys and the views are told.
        Changed(copy, aggregate);
    }
}

// All four containers go together: pointers left in mIndex would refer to records that no longer
// exist. Views get a reset, and no SignalServiceRemoved is sent.
void ConnectionModel::Clear()
{
    Locker locker(&mMutex);
    beginResetModel();
    mEntries.clear();
    mUrls.clear();
    mKeys.clear();
    mIndex.clear();
    endResetModel();
}

// Announces all rows as changed without touching them. The setters for grouping and service types
// send no notice, so this is the way to make views read their effect.
void ConnectionModel::ResetGeometry()
{
    Locker locker(&mMutex);
    if (mEntries.isEmpty())
    {
        // no rows to name: a notice with invalid indexes breaks the views' contract
        return;
    }
    // Both columns: the second one's text depends on the grouping flag too.
    emit dataChanged(index(0, 0), index(static_cast<int>(mEntries.size()) - 1, ColumnCount - 1));
}

void ConnectionModel::EmitRowChanged(int row)
{
    // Both columns: a change of channel number or group alters the second one's text.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Never returns null: a row out of range yields a new empty record. A valid row yields the listed
// object itself, so a change of its URL there would bypass the stored order and keys.
WebServiceInfoPtr ConnectionModel::GetWebServiceInfo(int row) const
{
    Locker locker(&mMutex);
    if (row < 0 || row >= mEntries.size())
    {
        return WebServiceInfoPtr(new WebServiceInfo());
    }
    return mEntries.at(row);
}

WebServiceInfoPtr ConnectionModel::FindWebServiceInfo(const QString& url,
                                                      WebServiceInfo::ServiceType serviceType) const
{
    Locker locker(&mMutex);
    const QString wantedAddress = ResolveServiceIp(url, false);
    // A URL without a port gives -1. ResolveServiceIp() hands such a URL back whole if it holds no
    // colon but the scheme's, so it then matches by its text.
    const int wantedPort = QUrl(url).port();
    for (const WebServiceInfoPtr& entry : mEntries)
    {
        if (entry->GetServiceType() != serviceType)
        {
            continue;
        }
        const QString entryUrl = entry->GetUrl();
        // The plain text is compared first, so that a host name is resolved only when the texts
        // differ.
        if (entryUrl == url ||
            (ResolveServiceIp(entryUrl, false) == wantedAddress && QUrl(entryUrl).port() == wantedPort))
        {
            return entry;
        }
    }
    return WebServiceInfoPtr();
}

// Affects RoleTypeSupported, the icon of OSTREL entries and, if CHANNEL is among the types, the
// text colour of all rows.
void ConnectionModel::SetSupportedServiceTypes(const QList<WebServiceInfo::ServiceType>& types)
{
    mSupportedTypes = types;
}

// Answers RoleTypeShown and nothing else; no row is hidden here, that is up to whoever reads the
// role.
void ConnectionModel::SetShownServiceTypes(const QList<WebServiceInfo::ServiceType>& types)
{
    mShownTypes = types;
}

// Changes how grouped rows are named, worded and drawn. No rows are joined or dropped, and the
// group roles themselves answer the same either way.
void ConnectionModel::SetGrouping(bool grouping)
{
    mGrouping = grouping;
}

bool ConnectionModel::GetGrouping() const
{
    return mGrouping;
}

void ConnectionModel::SetError(QString error)
{
    mError = error;
    emit SignalError(error);
}

// ---------------------------------------------------------------------------------------------
// Groups

int ConnectionModel::GetGroupMemberCount(const WebServiceInfoPtr& record) const
{
    return InGroup(record) ? static_cast<int>(record->GetGroupInformation().GetMembers().size()) : 0;
}

// Counts from 0; -1 means no group or no member whose address fits.
int ConnectionModel::GetGroupIndex(const WebServiceInfoPtr& record) const
{
    return InGroup(record) ? MatchingMember(record->GetGroupInformation(), record->GetUrl()) : -1;
}

bool ConnectionModel::IsGroupMaster(const WebServiceInfoPtr& record) const
{
    if (!InGroup(record))
    {
        return false;
    }
    // Kept in a local variable, because the member list below is only a reference into it.
    const VyxCore::ChannelStateGroupInfo group = record->GetGroupInformation();
    const VyxCore::ChannelStateGroupInfo::Members& members = group.GetMembers();
    const std::uint32_t master = group.GetMasterIndex();
    // The index comes from the record and may lie outside the list, so it is compared as unsigned
    // before the cast and before the access.
    return master < static_cast<std::uint32_t>(members.size()) &&
           record->GetUrl().contains(members.at(static_cast<int>(master)).GetUrlText(), Qt::CaseSensitive);
}

// A grouped record that matches no member at all also counts as a slave, since it is not the
// master.
bool ConnectionModel::IsGroupSlave(const WebServiceInfoPtr& record) const
{
    return InGroup(record) && !IsGroupMaster(record);
}

QColor ConnectionModel::GetColor(const WebServiceInfoPtr& record) const
{
    const int member = GetGroupIndex(record);
    if (member < 0)
    {
        return QColor(0, 0, 0);
    }
    // The position was found in the members of this same record, so it is in range. Black stands
    // for a record without a place in a group.
    const VyxCore::Color color = record->GetGroupInformation().GetMembers().at(member).GetColor();
    return QColor(color.mRed, color.mGreen, color.mBlue);
}

// Only the master lists the addresses, its own among them; any other record gets an empty list.
QStringList ConnectionModel::GetGroupUrls(const WebServiceInfoPtr& record) const
{
    QStringList urls;
    if (IsGroupMaster(record))
    {
        const VyxCore::ChannelStateGroupInfo group = record->GetGroupInformation();
        for (const VyxCore::ChannelStateGroupInfo::GroupMember& member : group.GetMembers())
        {
            urls.append(member.GetUrlText());
        }
    }
    return urls;
}

// ---------------------------------------------------------------------------------------------
// Roles

bool ConnectionModel::IsGrouped(const WebServiceInfo& record) const
{
    // Asks whether to show the record as a group: with grouping off the answer is no even for a
    // member, unlike InGroup().
    return mGrouping && record.GetGroupInformation().GetType() != VyxCore::ChannelStateGroupInfo::GroupNone;
}

QVariant ConnectionModel::data(const QModelIndex& index, int role) const
{
    Locker locker(&mMutex);
    // A view may still hold an index from before a removal, so the row is checked against the
    // current list, under the lock.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0 ||
        index.row() >= mEntries.size() || index.column() >= ColumnCount)
    {
        return QVariant();
    }
    const WebServiceInfoPtr entry = mEntries.at(index.row());
    const bool first = index.column() == 0;

    switch (role)
    {
    case Qt::DisplayRole:
        // The first column has no display text: its name and details are read through RoleName and
        // RoleDetails. The second column shows the group or channel.
        return first ? QVariant() : DisplayText(entry);
    case Qt::DecorationRole:
        return first ? Icon(entry) : QVariant();
    case Qt::ToolTipRole:
        return first ? ToolTip(*entry) : QVariant();
    // White marks a free or grouped row. The last test does not look at the row at all: with
    // CHANNEL supported, all rows are white.
    case Qt::ForegroundRole:
        // a colour value, not the Qt::GlobalColor enumeration
        return entry->GetStatus() == VyxTypesMaster::eStatusFree || IsGrouped(*entry) ||
                       mSupportedTypes.contains(WebServiceInfo::CHANNEL)
                   ? QColor(Qt::white)
                   : QColor(Qt::gray);
    case RoleName:
        if (!first)
        {
            return QVariant();
        }
        if (IsGrouped(*entry))
        {
            const QString name = entry->GetGroupInformation().GetName();
            return name.isEmpty() ? QStringLiteral("AB Group") : name;
        }
        return entry->GetDisplayName();
    case RoleDetails:
        return first ? DetailText(*entry) : QVariant();
    case RoleUrl:
        return entry->GetUrl();
    case RoleServiceName:
        return Utf8(entry->GetServiceName());
    case RoleGroupSlave:
        return IsGroupSlave(entry);
    case RoleGroupMaster:
        return IsGroupMaster(entry);
    case RoleTypeShown:
        return mShownTypes.contains(entry->GetServiceType());
    case RoleAvailable:
        return true;
    case RoleGroupIndex:
        return GetGroupIndex(entry);
    case RoleGroupColor:
        return GetColor(entry);
    case RoleGroupMemberCount:
        return GetGroupMemberCount(entry);
    case RoleGroupUrls:
        return GetGroupUrls(entry);
    case RoleTypeSupported:
        return mSupportedTypes.contains(entry->GetServiceType());
    case RoleActive:
        return entry->GetStatus() == VyxTypesMaster::eStatusActive;
    case RoleGrouping:
        return mGrouping;
    default:
        return QVariant();
    }
}

// The second of four members reads "2 / 4", or "( 4 )" while grouping is on; a grouped record that
// fits no member reads "0 / 4". Outside a group, channel 7 reads "CH 7" and channel 0, which means
// none, a dash.
QVariant ConnectionModel::DisplayText(const WebServiceInfoPtr& record) const
{
    const int members = GetGroupMemberCount(record);
    if (members > 0)
    {
        if (mGrouping)
        {
            return tr("( %1 )").arg(members);
        }
        return tr("%1 / %2").arg(GetGroupIndex(record) + 1).arg(members);
    }
    const int channel = record->GetChannelNumber();
    return channel != 0 ? tr("CH %1").arg(channel) : QStringLiteral(" - ");
}

QVariant ConnectionModel::Icon(const WebServiceInfoPtr& record) const
{
    const bool grouped = IsGrouped(*record);
    const VyxTypesMaster::eStatus status = record->GetStatus();
    const char* icon = IconUnknown;
    switch (record->GetServiceType())
    {
    case WebServiceInfo::MOS:
        // Free is tested before the group, so a free service in a group keeps the plain icon. One
        // that is neither free, grouped nor active keeps the unknown icon.
        if (status == VyxTypesMaster::eStatusFree)
        {
            icon = IconPlayout;
        }
        else if (grouped)
        {
            icon = IconPlayoutGroup;
        }
        else if (status == VyxTypesMaster::eStatusActive)
        {
            icon = IconPlayoutActive;
        }
        break;
    case WebServiceInfo::FIMS_CAPTURE:
        icon = IconCapture;
        break;
    case WebServiceInfo::FIMS_TRANSFER:
        icon = IconTransfer;
        break;
    case WebServiceInfo::FIMS_TRANSFORM:
        icon = IconTransform;
        break;
    case WebServiceInfo::DORNIK:
        icon = IconDornik;
        break;
    case WebServiceInfo::OSTREL:
        icon = mSupportedTypes.contains(WebServiceInfo::OSTREL) ? IconPlayout : IconBlocked;
        break;
    case WebServiceInfo::MAINTENANCE:
        icon = IconMaintenance;
        break;
    case WebServiceInfo::CHANNEL:
        // An aggregate has no icon of its own: the active type picks the family, the grouping
        // picks the variant, and any other type falls back to the plain playout icon.
        switch (record->GetActiveType())
        {
        case WebServiceInfo::MOS:
        case WebServiceInfo::OSTREL:
            icon = grouped ? IconPlayoutGroup : IconPlayoutActive;
            break;
        case WebServiceInfo::FIMS_CAPTURE:
            icon = grouped ? IconCaptureGroup : IconCaptureActive;
            break;
        case WebServiceInfo::FIMS_TRANSFER:
            icon = grouped ? IconTransferGroup : IconTransferActive;
            break;
        case WebServiceInfo::FIMS_TRANSFORM:
            icon = grouped ? IconTransformGroup : IconTransformActive;
            break;
        default:
            icon = IconPlayout;
            break;
        }
        break;
    default:
        break;
    }
    // QPixmap may be used on the GUI thread only, so the decoration role has to be read there.
    return QPixmap(QString::fromLatin1(icon));
}

QString ConnectionModel::ConcatToNewLineIfNotEmpty(const QString& label, const QString& value)
{
    if (label.isEmpty() || value.isEmpty())
    {
        return QString();
    }
    return label + value + QLatin1Char('\n');
}

QVariant ConnectionModel::ToolTip(const WebServiceInfo& record) const
{
    QString text;
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("Host: "), record.GetHostName());
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("Name: "), record.GetDisplayName());
    text += ConcatToNewLineIfNotEmpty(
        QStringLiteral("Status: "),
        record.GetActiveType() == WebServiceInfo::OTHER ? QStringLiteral("Free") : QStringLiteral("In use"));

    const int channel = record.GetChannelNumber();
    // Carries its own line break and is empty for channel 0, so both branches can append it as it
    // is.
    const QString channelRow = channel != 0 ? QStringLiteral("Channel number: %1\n").arg(channel) : QString();
    if (IsAggregate(record))
    {
        // In an aggregate this field holds the service that has the channel, as MergeIntoChannel()
        // fills it, hence a label other than the "Blocked by" used for single services.
        text +=
            ConcatToNewLineIfNotEmpty(QStringLiteral("Active service: "), Utf8(record.GetStatusBlockedBy()));
        QStringList services;
        for (WebServiceInfo::ServiceType type : record.GetServiceTypeList())
        {
            services.append(WebServiceInfo::ConvertServiceTypeToQString(type));
        }
        text += ConcatToNewLineIfNotEmpty(QStringLiteral("Services: "), services.join(QLatin1Char(',')));
        text += channelRow;
    }
    else
    {
        text += ConcatToNewLineIfNotEmpty(QStringLiteral("Blocked by: "), Utf8(record.GetStatusBlockedBy()));
        text += ConcatToNewLineIfNotEmpty(QStringLiteral("Service name: "), Utf8(record.GetServiceName()));
        text +=
            ConcatToNewLineIfNotEmpty(QStringLiteral("Service version: "), Utf8(record.GetServiceVersion()));
        text += channelRow;
    }

    text += ConcatToNewLineIfNotEmpty(QStringLiteral("HW manufacturer: "),
                                      Utf8(record.GetHardwareManufacturer()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("HW name: "), Utf8(record.GetHardwareName()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("HW revision: "), Utf8(record.GetHardwareRevision()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("SW manufacturer: "),
                                      Utf8(record.GetSoftwareManufacturer()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("SW name: "), Utf8(record.GetSoftwareName()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("SW version: "), Utf8(record.GetSoftwareVersion()));
    text += ConcatToNewLineIfNotEmpty(QStringLiteral("IP: "), record.GetIps().join(QLatin1Char(' ')));
    return text;
}

// Builds three lines, for example "Rack 3", then "Playout 2.1, mos 1.0", then the status. For an
// aggregate the second line ends after the software version, and the third names the active
// service, which may be blank.
QVariant ConnectionModel::DetailText(const WebServiceInfo& record) const
{
    QString text = record.GetDisplayName() + QLatin1Char('\n') + Utf8(record.GetSoftwareName()) +
                   QLatin1Char(' ') + Utf8(record.GetSoftwareVersion());
    if (IsAggregate(record))
    {
        return text + QStringLiteral("\nACTIVE: ") + Utf8(record.GetStatusBlockedBy());
    }
    text += QStringLiteral(", ") + Utf8(record.GetServiceName()) + QLatin1Char(' ') +
            Utf8(record.GetServiceVersion());
    const QString status = QString::fromLatin1(VyxTypesMaster::StatusToString(record.GetStatus()));
    if (record.GetStatus() == VyxTypesMaster::eStatusBlocked)
    {
        return text + QStringLiteral("\nBLOCKED BY: ") + Utf8(record.GetStatusBlockedBy());
    }
    return text + QStringLiteral("\nSTATUS: ") + status;
}

// ---------------------------------------------------------------------------------------------
// Drag data

Qt::ItemFlags ConnectionModel::flags(const QModelIndex& index) const
{
    Locker locker(&mMutex);
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    // Without a valid index there is no row to drag, so the empty area of a view gets no drag
    // flag.
    if (index.isValid())
    {
        result |= Qt::ItemIsDragEnabled;
    }
    return result;
}

QStringList ConnectionModel::mimeTypes() const
{
    return QStringList(QStringLiteral("text/uri-list"));
}

// Packs one service as XML for dragging. The caller owns the returned object, as Qt's views
// expect; for an empty selection it carries no data.
QMimeData* ConnectionModel::mimeData(const QModelIndexList& indexes) const
{
    Locker locker(&mMutex);
    QMimeData* mime = new QMimeData();
    if (indexes.isEmpty())
    {
        return mime;
    }
    QByteArray bytes;
    const QModelIndex& first = indexes.first();
    // Only the first index counts, and only in column 0; otherwise the text/xml entry is there but
    // empty. The row is checked because the entry may have gone since the index was made.
    if (first.isValid() && first.column() == 0 && first.row() < mEntries.size())
    {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("webserviceinfo"));
        document.appendChild(root);
        mEntries.at(first.row())->ToXml(root);
        bytes = document.toByteArray(1);
    }
    mime->setData(QStringLiteral("text/xml"), bytes);
    return mime;
}

// ---------------------------------------------------------------------------------------------

QString ResolveServiceIp(const QString& url, bool withPort)
{
    QString rest = url;
    rest.remove(QStringLiteral("http://"), Qt::CaseSensitive);
    const QStringList parts = rest.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    // Without a colon there is no port to split off, and the text goes back unchanged, scheme
    // included.
    if (parts.size() == 1)
    {
        return url;
    }
    if (parts.size() != 2)
    {
        return QString();
    }
    bool ok = false;
    // Fails for anything but a plain number up to 65535, so "8080/mos" resolves with port 0. The
    // address does not depend on that, and the text behind the colon is appended below as it came.
    const ushort port = parts.last().toUShort(&ok);
    zanderlin::network::HostAddress address;
    // a failed resolution leaves the cleared address 0.0.0.0
    zanderlin::network::HostAddress::ResolveName(address, parts.first().toStdWString(), ok ? port : 0,
                                                 zanderlin::network::Protocol::tcp);
    QString result = QString::fromStdString(address.IpToStdString());
    if (withPort)
    {
        result += QLatin1Char(':') + parts.last();
    }
    return result;
}

} // namespace VyxWsdd
