#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

class QMimeData;

namespace VyxWsdd
{

// The item model of the server list: one row per service record, two columns, no children.
// Rows are kept in URL order on every road (an entry whose URL changes moves); for every channel service the
// model keeps an aggregate CHANNEL entry (its own copy) directly before it that stands for the channel as a
// whole. Every change is announced again with copies of the records.
//
// Every operation runs on the GUI thread; notices from the repository's listener threads reach
// it queued. The list is guarded by mMutex, which the server list's proxy and delegate take too
// while they read the model.
class ConnectionModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum eRole
    {
        RoleName = 32,
        RoleDetails = 33,
        RoleUrl = 34,
        RoleServiceName = 36,
        RoleGroupSlave = 37,
        RoleGroupMaster = 38,
        RoleTypeShown = 39,
        RoleAvailable = 40,
        RoleGroupIndex = 41,
        RoleGroupColor = 42,
        RoleGroupMemberCount = 43,
        RoleGroupUrls = 44,
        RoleTypeSupported = 45,
        RoleActive = 46,
        RoleGrouping = 47
    };

    explicit ConnectionModel(QObject* parent = nullptr);
    ~ConnectionModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Removes the channel service's type from the aggregate entry of its URL; an aggregate left
    // without types goes (a static one stays with status none).
    void RemoveServiceFromChannel(WebServiceInfoPtr record);
    void Clear();
    // Asks the views to re-read every row, after the grouping flag changed; nothing for no rows.
    void ResetGeometry();

    // The entry of the row; a new empty record for a row outside the list.
    WebServiceInfoPtr GetWebServiceInfo(int row) const;
    // The first entry of the type whose URL is the given one, or whose host resolves to the same
    // address with the same port; null when there is none. Resolves host names on this thread.
    WebServiceInfoPtr FindWebServiceInfo(const QString& url, WebServiceInfo::ServiceType serviceType) const;

    void SetSupportedServiceTypes(const QList<WebServiceInfo::ServiceType>& types);
    void SetShownServiceTypes(const QList<WebServiceInfo::ServiceType>& types);

    int GetGroupMemberCount(const WebServiceInfoPtr& record) const;
    int GetGroupIndex(const WebServiceInfoPtr& record) const;
    bool IsGroupSlave(const WebServiceInfoPtr& record) const;
    bool IsGroupMaster(const WebServiceInfoPtr& record) const;
    QColor GetColor(const WebServiceInfoPtr& record) const;
    QStringList GetGroupUrls(const WebServiceInfoPtr& record) const;

    // One tool tip row: label, value and "\n", or nothing when either is empty.
    static QString ConcatToNewLineIfNotEmpty(const QString& label, const QString& value);

    mutable QRecursiveMutex mMutex;

public slots:
    // At the row asked for as far as URL order allows: a row among smaller or greater URLs
    // becomes the nearest row beside those of the record's URL. A row outside the list is
    // ignored.
    void Insert(int row, WebServiceInfoPtr record);
    void AddSorted(WebServiceInfoPtr record);
    void Remove(int row);
    void Remove(WebServiceInfoPtr record);
    void Changed(WebServiceInfoPtr oldRecord, WebServiceInfoPtr newRecord);
    // "text/xml" with the first index's record below a "webserviceinfo" element; owned by the
    // caller.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    void SetGrouping(bool grouping);
    bool GetGrouping() const;
    void SetError(QString error);

signals:
    void SignalServiceChanged(WebServiceInfo oldRecord, WebServiceInfo newRecord);
    void SignalServiceAdded(WebServiceInfo record);
    void SignalServiceRemoved(WebServiceInfo record);
    void SignalError(QString error);

private:
    bool IsGrouped(const WebServiceInfo& record) const;
    // Rows of the first entry that the record Equals and of the first aggregate entry with the
    // URL; -1 for none.
    int FindEqual(const WebServiceInfo& record) const;
    // The first configured (static) entry at the URL that the record equals, or -1.
    int FindConfiguredAt(const WebServiceInfo& record, const QString& url) const;
    int FindAggregate(const QString& url) const;
    void MergeIntoChannel(int row, const WebServiceInfo& service, bool withinChange);
    void EmitRowChanged(int row);

    // Every change of the entry list goes through these three, which keep the lookups in step.
    void StoreAt(int row, const WebServiceInfoPtr& record);
    void EraseAt(int row);
    // Gives the entry's row afterwards: a record with another URL moves to keep URL order.
    int ReplaceAt(int row, const WebServiceInfoPtr& record);
    void File(int row);
    void Unfile(int row);
    // The rows of the URL run from the first to before the end row; the list is in URL order.
    int FirstRowOf(const QString& url) const;
    int EndRowOf(const QString& url) const;
    int RowOf(const WebServiceInfo* entry) const;

    QVariant DisplayText(const WebServiceInfoPtr& record) const;
    QVariant Icon(const WebServiceInfoPtr& record) const;
    QVariant ToolTip(const WebServiceInfo& record) const;
    QVariant DetailText(const WebServiceInfo& record) const;

    QList<WebServiceInfoPtr> mEntries;
    // Beside each entry its URL and IndexKeys as stored; the entries filed under each key.
    QList<QString> mUrls;
    QList<std::vector<std::string>> mKeys;
    std::unordered_map<std::string, std::vector<const WebServiceInfo*>> mIndex;
    bool mGrouping = true;
    QList<WebServiceInfo::ServiceType> mSupportedTypes;
    QList<WebServiceInfo::ServiceType> mShownTypes;
    QString mError;
};

// The numeric address of a service URL: "http://" removed and split at ":"; for host and port
// the host resolved to dotted decimal ("0.0.0.0" when it does not resolve), with ":" and the
// port when asked; for a URL without ":" the URL itself; empty otherwise.
QString ResolveServiceIp(const QString& url, bool withPort);

} // namespace VyxWsdd
