#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

namespace vyxmaintenance
{

class ListLogStatusModel;

// Hides the successfully finished tasks of a ListLogStatusModel while the filter is on; a row
// that changes is filtered again.
class LogStatusFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit LogStatusFilterProxyModel(QObject* parent = nullptr);

    // Filters every row again; tells the model whether finished tasks are filtered out.
    void SetFilter(bool filterFinished);
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    // Rejects the rows of any other kind of source model.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool mFilterFinished;
    // The source model as a task table, none for any other kind: filtering asks for each row.
    QPointer<ListLogStatusModel> mTasks;
};

} // namespace vyxmaintenance
