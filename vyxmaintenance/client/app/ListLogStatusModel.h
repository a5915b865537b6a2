#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QString>

#include "vyxmaintenance/CommandStatus.h"

namespace vyxmaintenance
{

// The task statuses of each server as one flat four-column table: kind, progress percent,
// state and details, servers in URL order. Role Qt::UserRole answers whether the task finished.
class ListLogStatusModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ListLogStatusModel(QObject* parent = nullptr);

    // Replaces the server's rows; an empty list removes them.
    void Reset(const QString& url, const QList<CommandStatusPtr>& statuses);
    // Marks the server's tasks that have not failed as disconnected.
    void Disconnect(const QString& url);
    void RemoveServer(const QString& url);
    // Null for a row outside the table.
    CommandStatusPtr GetStatusAtIndex(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Held by readers that walk several rows, such as the finished filter.
    QRecursiveMutex& Mutex() const { return mMutex; }

private:
    CommandStatusPtr StatusAtRow(int row) const;

    QMap<QString, QList<CommandStatusPtr>> mCommandList;
    mutable QRecursiveMutex mMutex;
};

} // namespace vyxmaintenance
