/*
 * Hands an existing document to the system's default program, or tells the user which path was
 * missing.
 */
#include "clientcommon/OpenDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "vyxgui/Messagebox.h"
#include "zanderlin/source/System.h"

namespace clientcommon
{

void OpenDocument(QWidget* parent, const QString& path)
{
    // The opener is started without waiting, so this check beforehand is what lets a missing file
    // be reported to the user in a message box.
    if (!QFileInfo::exists(path))
    {
        VyxGui::Messagebox::critical(parent, QCoreApplication::translate("clientcommon", "Manual"),
                                     QCoreApplication::translate("clientcommon", "Could not open ") + path,
                                     VyxGui::Messagebox::Ok, 0, 0, VyxGui::Messagebox::NoOption);
        return;
    }
    // The quotes keep a path with blanks one argument for the opener.
    const bool first = true;
    const bool wait = false;
    zanderlin::System::openWithDefaultProgram((QLatin1Char('"') + path + QLatin1Char('"')).toStdWString(),
                                              first, wait);
}

} // namespace clientcommon
