#pragma once

#include <QObject>

// Runs calls posted from other threads on the thread it lives in (the GUI thread).
class CommandEventHandler : public QObject
{
    Q_OBJECT

public:
    CommandEventHandler();

    bool event(QEvent* pEvent) override;
};
