#pragma once

#include <QString>
#include <QVariant>

class QByteArray;

// Texts for display and comparisons of the core library. Numbers always use "." as the decimal
// point, whatever the locale.
namespace VyxCore
{

// "1024 bytes", "1.50 KiB", "16.00 EiB": a unit is taken only once the value rises above 1024.
QString BytesToString(const quint64& bytes);

// Every byte as three decimal digits, joined by "-": "001-010-255".
QString ByteArrayToString(const QByteArray& bytes);

// The name with the extension (leading dot included) unless it already ends in it. With replace,
// the last suffix gives way to the extension, and a directory part is dropped.
QString ForceExtension(const QString& fileName, const QString& extension, Qt::CaseSensitivity sensitivity,
                       bool replace);

// Compares as 64-bit integers when both convert, else as texts; 0 when either is invalid.
int CompareAsNumber(const QVariant& first, const QVariant& second);

} // namespace VyxCore
