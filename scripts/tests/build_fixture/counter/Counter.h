/*
 * A minimal QObject whose signal needs moc's generated code to link.
 */
#pragma once
#include <QObject>

class Counter : public QObject
{
    Q_OBJECT
public:
    int Count() const;
    void Poke() { emit Poked(); }
signals:
    void Poked();
};
