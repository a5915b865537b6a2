#pragma once

#include <QDir>
#include <QMap>
#include <QString>

namespace ImageGen
{

// One manifest line.
struct Entry
{
    QString path;
    int width = 0;
    int height = 0;
    QString recipe;
    QMap<QString, QString> args;
};

bool ParseEntry(const QString& line, Entry* entry, QString* error);

// Draws the entry and writes it to path; sources of derived files are read from output.
bool Produce(const Entry& entry, const QDir& output, const QString& path, QString* error);

} // namespace ImageGen
