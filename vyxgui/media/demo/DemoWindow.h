#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace VyxGuiDemo
{

// Runs a demo's shown window. With "--out FILE" among the arguments the window is saved to FILE
// once it is painted and the program ends: 0 when the file was written.
inline int RunOrSave(QApplication& app, QWidget& window)
{
    const QStringList arguments = QApplication::arguments();
    const int outIndex = int(arguments.indexOf(QStringLiteral("--out")));
    if (outIndex <= 0 || outIndex + 1 >= arguments.size())
    {
        return app.exec();
    }
    const QString output = arguments.at(outIndex + 1);
    int result = 1;
    // once shown and painted
    QTimer::singleShot(300, &window,
                       [&]()
                       {
                           result = window.grab().save(output) ? 0 : 1;
                           if (result != 0)
                           {
                               std::fprintf(stderr, "Cannot write %s\n", qPrintable(output));
                           }
                           app.quit();
                       });
    app.exec();
    return result;
}

} // namespace VyxGuiDemo
