#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// The media demos' common ending: run the window, or save it to the file given with --out.
namespace VyxMediaDemo
{

// The file named after "--out", or empty.
inline QString OutputArgument()
{
    const QStringList arguments = QApplication::arguments();
    const int outIndex = arguments.indexOf(QStringLiteral("--out"));
    return outIndex > 0 && outIndex + 1 < arguments.size() ? arguments.at(outIndex + 1) : QString();
}

// Shows the window; with an output file, saves it once painted and returns 0 on success.
inline int ShowOrSave(QApplication& app, QWidget& window, const QString& output)
{
    window.show();
    if (output.isEmpty())
    {
        return app.exec();
    }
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

} // namespace VyxMediaDemo
