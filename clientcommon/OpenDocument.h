#pragma once

#include <QString>

class QWidget;

namespace clientcommon
{

// Opens a document beside the executable with the system's default program, without waiting;
// a missing file is reported in a "Manual" box that names the path tried.
void OpenDocument(QWidget* parent, const QString& path);

} // namespace clientcommon
