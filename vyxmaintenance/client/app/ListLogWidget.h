#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace vyxmaintenance
{

// The "List log packages" page: the collection files kept on the server, with buttons that
// ask for downloading or deleting the selected ones or deleting all of them.
class ListLogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ListLogWidget(QWidget* parent = nullptr);

    // An unchanged list leaves the table and the user's selection alone.
    void UpdateWidgetFromLogCollections(const QStringList& names);

signals:
    void SignalClear();
    void SignalFetch(QStringList names);
    void SignalDelete(QString name);

private slots:
    void SlotFetchClicked();
    void SlotDeleteClicked();
    void SlotSelectionChanged();

private:
    QStringList mShownNames;
    QTableWidget* mpTable;
    QPushButton* mpDownloadButton;
    QPushButton* mpDeleteButton;
    QPushButton* mpDeleteAllButton;
};

} // namespace vyxmaintenance
