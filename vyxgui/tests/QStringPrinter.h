#pragma once

#include <ostream>

#include <QString>

// Failed comparisons show texts, not bytes (QStringList elements too).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
