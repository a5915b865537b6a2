#pragma once

#include <QSortFilterProxyModel>

#include "vyxwsdd/libclientview/WsddConnectionView.h"

namespace VyxWsdd
{

// Sorts the server list by URL or name and shows only the service types that the model marks
// as shown (or everything when asked), hiding the slave members of groups while grouping is
// on. Re-sorts and re-filters whenever the model changes. Reads the model under its lock.
class WsddConnectionProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit WsddConnectionProxyModel(QObject* parent);

    // Does nothing unless the source is the server list's model.
    void SetFilter(WsddConnectionView::eSortType sortType, bool descending, bool showAll, bool grouping);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    WsddConnectionView::eSortType mSortType;
    bool mDescending;
    bool mShowAll;
    bool mGrouping;
};

} // namespace VyxWsdd
